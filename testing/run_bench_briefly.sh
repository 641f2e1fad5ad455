#!/bin/sh
# run_bench_briefly.sh PROGRAM [ARGS...]: runs one benchmark program once for the tests, so that a
# benchmark that aborts or fails is seen. It runs in a fresh folder of its own as HOME, XDG_* and
# TMPDIR (in /dev/shm when there is one: the runs that sync their files need not wait on a busy disk),
# under an X server of its own, and its exit status is the test's. An argument GENERATED_DBC stands
# for a small DBC file made in that folder by the shared generator (QOR_SHARED_DIR/bench/gen_dbc.py).
set -u

base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  base=/dev/shm
fi
work=$(mktemp -d "$base/qor-bench-run.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
for folder in home config data cache runtime tmp; do
  mkdir -p "$work/$folder" || exit 2
done
chmod 700 "$work/runtime"
HOME=$work/home
XDG_CONFIG_HOME=$work/config
XDG_DATA_HOME=$work/data
XDG_CACHE_HOME=$work/cache
XDG_RUNTIME_DIR=$work/runtime
TMPDIR=$work/tmp
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR TMPDIR

program=$1
shift
count=$#
for argument in "$@"; do
  if [ "$argument" = GENERATED_DBC ]; then
    argument=$work/generated.dbc
    if [ ! -f "$argument" ]; then
      python3 "${QOR_SHARED_DIR:?QOR_SHARED_DIR names the shared folder}/bench/gen_dbc.py" "$argument" 400 8 \
        || { echo "run_bench_briefly.sh: the DBC file could not be generated" >&2; exit 2; }
    fi
  fi
  set -- "$@" "$argument"
done
shift "$count"

"$(dirname "$0")/with_display.sh" "$program" "$@"
status=$?
[ $status -eq 0 ] || echo "run_bench_briefly.sh: $(basename "$program") ended with status $status" >&2
exit $status
