#!/bin/sh
# check_order.sh BUILD_DIR [REGEX]: runs every GoogleTest binary that ctest knows (or those whose path
# matches REGEX) whole, then shuffled with three seeds, so a test that passes only in a process of its
# own, or only after another test, shows up. ctest itself runs each test in a process of its own and
# cannot see this. GUI binaries get an X server of their own (with_display.sh). Fuzz targets and
# benchmarks are left out. Ends with status 1 when any run failed; the logs are in
# BUILD_DIR/check-order/.
set -u

build=${1:?usage: check_order.sh BUILD_DIR [REGEX]}
filter=${2:-.}
here=$(cd "$(dirname "$0")" && pwd)
seeds=${CHECK_ORDER_SEEDS:-"1 2 3"}
limit=${CHECK_ORDER_TIMEOUT:-1800}

build=$(cd "$build" && pwd) || exit 2
logs="$build/check-order"
mkdir -p "$logs"

# binary and whether it needs a display, one per line, from ctest's description of its tests
list=$(cd "$build" && ctest --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, sys
seen = {}
for test in json.load(sys.stdin).get("tests", []):
    labels = set()
    for p in test.get("properties", []):
        if p.get("name") == "LABELS":
            labels.update(p.get("value", []))
    if labels & {"fuzz", "fuzz-long", "bench"}:
        continue
    for part in test.get("command", []):
        if part.endswith("_tests") and os.access(part, os.X_OK):
            seen[part] = seen.get(part, False) or "gui" in labels
for binary, gui in sorted(seen.items()):
    print(binary, "gui" if gui else "plain")
') || exit 2

rm -f "$logs/failed"
echo "$list" | while read -r binary kind; do
  [ -n "$binary" ] || continue
  echo "$binary" | grep -Eq "$filter" || continue
  name=$(basename "$binary")
  for seed in whole $seeds; do
    if [ "$seed" = whole ]; then args=""; else args="--gtest_shuffle --gtest_random_seed=$seed"; fi
    log="$logs/$name-$seed.log"
    if [ "$kind" = gui ]; then
      timeout "$limit" "$here/with_display.sh" "$binary" $args >"$log" 2>&1
    else
      timeout "$limit" "$binary" $args >"$log" 2>&1
    fi
    status=$?
    if [ $status -eq 0 ]; then
      echo "ok      $name ($seed)"
    else
      echo "FAILED  $name ($seed): exit $status, see $log"
      grep -E '^\[  FAILED  \]' "$log" | sort -u | head -20
      touch "$logs/failed"
    fi
  done
done
if [ -e "$logs/failed" ]; then
  rm -f "$logs/failed"
  exit 1
fi
exit 0
