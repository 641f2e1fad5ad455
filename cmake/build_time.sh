#!/bin/bash
# build_time.sh [DIR]: what a fresh clone costs. Clones the committed tree into DIR/src (default
# build-time/ beside the checkout), builds it as "make test" does into DIR/build with ccache off,
# then runs the tests, and reports wall and CPU minutes of the build and of the test run apart.
# CPU time is user + system time of every process that the step waited for (compilers, linkers,
# tests and their X servers); it varies far less than wall time with other work on the machine.
# JOBS and CTEST_JOBS as for make (default: the number of processors).
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$src/build-time}
mkdir -p "$work"
work=$(cd "$work" && pwd)
jobs=${JOBS:-$(nproc)}
ctest_jobs=${CTEST_JOBS:-$jobs}

# Shared test data stays where the checkout finds it.
shared_args=()
if [ -d "$src/../shared/testdata" ]; then
  shared_args=("CMAKE_ARGS=-DQOR_SHARED_DIR=$(cd "$src/../shared" && pwd)")
fi

rm -rf "$work/src" "$work/build"
commit=$(git -C "$src" rev-parse HEAD)
git clone --quiet --no-hardlinks "$src" "$work/src"
git -C "$work/src" checkout --quiet --detach "$commit"

export CCACHE_DISABLE=1
TIMEFORMAT='%R %U %S'

# step NAME MAKE-TARGET: runs make in the clone, its output in DIR/NAME.log, its times in DIR/NAME.time.
step() {
  local rc=0
  { time make -C "$work/src" "$2" BUILD_DIR="$work/build" JOBS="$jobs" CTEST_JOBS="$ctest_jobs" \
      "${shared_args[@]}" >"$work/$1.log" 2>&1; } 2>"$work/$1.time" || rc=$?
  return $rc
}

figures() {
  awk -v name="$1" -v jobs="$2" '{ printf "%-6s %6.1f min wall, %6.1f CPU min (user %.1f, system %.1f), -j %s\n",
    name ":", $1 / 60, ($2 + $3) / 60, $2 / 60, $3 / 60, jobs }' "$work/$1.time"
}

echo "Commit $commit, $(nproc) processors, build -j $jobs, tests -j $ctest_jobs, ccache off"
echo "Building (log: $work/build.log) ..."
build_rc=0
step build build || build_rc=$?
if [ $build_rc -ne 0 ]; then
  tail -n 30 "$work/build.log"
  echo "The build failed."
  exit $build_rc
fi
echo "Testing (log: $work/test.log) ..."
test_rc=0
step test test || test_rc=$?

{
  echo "Clean build and test run of $commit, $(nproc) processors, ccache off"
  figures build "$jobs"
  figures test "$ctest_jobs"
  grep -E "tests passed|tests failed" "$work/test.log" | tail -n 1 || true
} | tee "$work/build-time.txt"
exit $test_rc
