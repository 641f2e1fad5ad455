#!/bin/sh
# compile_usage_test.sh HELPERS_CMAKE PROJECT_DIR: what a test program's libraries give its compiles
# is the same at every configure (it names the shared test helpers, so a change rebuilds them), and
# holds the library's definition.
set -eu
work=$(mktemp -d "${TMPDIR:-/tmp}/compile-usage.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for run in 1 2; do
  cmake -S "$2" -B "$work/b$run" -DQOR_HELPERS_CMAKE="$1" -DQOR_SHARED_DIR="$work" > "$work/log" 2>&1 \
    || fail "configure: $(cat "$work/log")"
done
grep -q "COMPILE_DEFINITIONS=FROM_LIB=1" "$work/b1/usage.txt" || fail "the library's definition is missing: $(cat "$work/b1/usage.txt")"
cmp -s "$work/b1/usage.txt" "$work/b2/usage.txt" || fail "two configures differ: $(cat "$work/b1/usage.txt") / $(cat "$work/b2/usage.txt")"
echo "the compile usage is the same at every configure"
