#!/bin/sh
# with_display.sh PROGRAM [ARGS...]: runs one GUI test process on an X server of its own.
# Xvfb chooses a free display number itself (-displayfd), so parallel tests never race for one,
# and a busy shared server cannot refuse a connection. The server also ends by itself when its last
# client leaves (-terminate), should this script be killed. Listing tests needs no display.
set -u

case " $* " in
*" --gtest_list_tests"*) exec "$@" ;;
esac

if ! command -v Xvfb >/dev/null 2>&1; then
  if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
  fi
  echo "with_display.sh: Xvfb is not installed and DISPLAY is not set" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/qor-display.XXXXXX") || exit 2
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The display number is written once the server accepts connections; a server that does not come
# up (a busy machine) is tried again.
number=
for attempt in 1 2 3 4 5; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  waited=0
  while [ $waited -lt 200 ]; do
    number=$(tr -dc 0-9 <"$work/display")
    [ -n "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
    waited=$((waited + 1))
  done
  [ -n "$number" ] && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
  sleep "0.$attempt"
done
if [ -z "$number" ]; then
  echo "with_display.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi

DISPLAY=":$number"
export DISPLAY
unset WAYLAND_DISPLAY
"$@"
