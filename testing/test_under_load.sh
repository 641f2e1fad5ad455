#!/bin/bash
# test_under_load.sh [DIR]: "make test" on a clean clone while the machine is kept busy, as a shared
# CI machine or a developer's other work keeps it. Clones the committed tree into DIR/src (default
# build-load/ beside the checkout), builds it into DIR/build, then starts LOAD busy processes (default:
# one per processor) and runs "make test" there RUNS times in a row (default 3). Prints each run's
# ctest summary, its failed tests, its wall time and the load average seen during it; the logs are
# DIR/run-N.log, the summary DIR/summary.txt. The exit status is 0 only when every run passed.
#   RUNS=n         how many test runs (default 3)
#   LOAD=n         how many busy processes run beside them (default: the number of processors)
#   CPUS=list      the build, the runs and the busy processes held to these processors (taskset -c
#                  syntax, e.g. 0,1 for a 2-core machine)
#   JOBS, CTEST_JOBS  as for make (compile jobs, tests run at once)
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$src/build-load}
mkdir -p "$work"
work=$(cd "$work" && pwd)
runs=${RUNS:-3}
cpus=${CPUS:-}
pin=()
if [ -n "$cpus" ]; then
  pin=(taskset -c "$cpus")
  processors=$(taskset -c "$cpus" nproc)
else
  processors=$(nproc)
fi
load=${LOAD:-$processors}
make_args=()
# What was not given is left to the clone's make, not passed on empty.
[ -n "${JOBS:-}" ] || unset JOBS
[ -n "${CTEST_JOBS:-}" ] || unset CTEST_JOBS
[ -n "${JOBS:-}" ] && make_args+=("JOBS=$JOBS")
[ -n "${CTEST_JOBS:-}" ] && make_args+=("CTEST_JOBS=$CTEST_JOBS")
case "$runs$load" in
  *[!0-9]*) echo "RUNS and LOAD are numbers" >&2; exit 2 ;;
esac

# Shared test data stays where the checkout finds it.
if [ -d "$src/../shared/testdata" ]; then
  make_args+=("CMAKE_ARGS=-DQOR_SHARED_DIR=$(cd "$src/../shared" && pwd)")
fi

busy=()
sampler=
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
  if [ -n "$sampler" ]; then
    kill "$sampler" 2>/dev/null || true
    wait "$sampler" 2>/dev/null || true
    sampler=
  fi
}
trap stop_load EXIT
trap 'exit 130' INT TERM

commit=$(git -C "$src" rev-parse HEAD)
rm -rf "$work/src" "$work/build"
git clone --quiet --no-hardlinks "$src" "$work/src"
git -C "$work/src" checkout --quiet --detach "$commit"

echo "Commit $commit, $processors processors${cpus:+ ($cpus)}, $load busy processes, $runs runs"
echo "Building (log: $work/build.log) ..."
if ! "${pin[@]}" make -C "$work/src" build BUILD_DIR="$work/build" "${make_args[@]}" >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"
  echo "The build failed."
  exit 1
fi

for ((i = 0; i < load; i++)); do
  "${pin[@]}" sh -c 'while :; do :; done' &
  busy+=($!)
done

# The one-minute load average every 5 s into the current run's file.
loads="$work/loads"
: >"$loads"
(while :; do cut -d' ' -f1 /proc/loadavg >>"$loads"; sleep 5; done) &
sampler=$!

summary="$work/summary.txt"
{
  echo "make test under load: commit $commit, $processors processors${cpus:+ ($cpus)}, $load busy processes"
} >"$summary"
failed_runs=0
for ((run = 1; run <= runs; run++)); do
  log="$work/run-$run.log"
  : >"$loads"
  start=$(date +%s)
  status=0
  "${pin[@]}" make -C "$work/src" test BUILD_DIR="$work/build" "${make_args[@]}" >"$log" 2>&1 || status=$?
  wall=$(($(date +%s) - start))
  [ "$status" -eq 0 ] || failed_runs=$((failed_runs + 1))
  {
    echo "run $run: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || echo "no ctest summary (make exited with $status)")"
    printf '  wall %d:%02d min, load %s\n' $((wall / 60)) $((wall % 60)) \
      "$(awk 'NR == 1 { min = max = $1 } { sum += $1; if ($1 < min) min = $1; if ($1 > max) max = $1 }
              END { if (NR) printf "%.1f-%.1f (mean %.1f)", min, max, sum / NR; else print "not sampled" }' "$loads")"
    sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' | sed 's/^[[:space:]]*/  failed: /' || true
  } | tee -a "$summary"
done
stop_load
echo "Summary: $summary"
[ "$failed_runs" -eq 0 ]
