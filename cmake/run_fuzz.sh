#!/bin/sh
# run_fuzz.sh BUILD_DIR TARGET SECONDS [SEED_DIR...]: runs one libFuzzer target for a fixed time
# on a scratch corpus seeded from the given folders; a crash fails the test and leaves its input.
# QOR_FUZZ_SEED, when set and not 0, fixes libFuzzer's random seed. The target runs in a private
# work folder (mode 0700) with TMPDIR inside it, so the files it writes are nobody else's to read and
# go with the folder after a clean run; a failing run keeps the folder, its input and those files.
set -eu
bin=$(find "$1" -type f -name "$2" -perm -u+x | head -n 1)
[ -n "$bin" ] || { echo "fuzz target $2 not built"; exit 1; }
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
name=$2; seconds=$3; shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name.XXXXXX")
mkdir -p "$work/corpus" "$work/tmp"
for seed in "$@"; do
  [ -d "$seed" ] && find "$seed" -maxdepth 3 -type f -size -256k -exec cp -t "$work/corpus" {} + 2>/dev/null || true
done
cd "$work"
TMPDIR="$work/tmp"
export TMPDIR
set +e
"$bin" -seed="${QOR_FUZZ_SEED:-0}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/" corpus
rc=$?
[ $rc -eq 0 ] && rm -rf "$work"
exit $rc
