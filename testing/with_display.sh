#!/bin/sh
# with_display.sh PROGRAM [ARGS...]: runs one GUI test process on an X server of its own.
# Each server gets a display number that no other running server holds (see start_server), so
# parallel tests never race for one, and a busy shared server cannot refuse a connection. The
# server also ends by itself when its last client leaves (-terminate), should this script be
# killed. Listing tests needs no display.
# QOR_TEST_WINDOW_MANAGER=openbox: a window manager runs on the server too (openbox with the
# settings in testing/openbox.xml), started and managing before the test program starts; without a
# window manager installed the run fails rather than passing without one.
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

manager=${QOR_TEST_WINDOW_MANAGER:-}
case "$manager" in
"") ;;
openbox)
  if ! command -v openbox >/dev/null 2>&1; then
    echo "with_display.sh: QOR_TEST_WINDOW_MANAGER=openbox, but openbox is not installed" >&2
    exit 2
  fi
  ;;
*)
  echo "with_display.sh: unknown window manager \"$manager\" in QOR_TEST_WINDOW_MANAGER (openbox or empty)" >&2
  exit 2
  ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/qor-display.XXXXXX") || exit 2
server=
wm=
cleanup() {
  stop_manager
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server is started on a display number of our own choosing, spread by this script's process
# id: the lowest free numbers that Xvfb would pick itself are the ones a server just ending still
# holds (its socket can vanish under the next server that takes the number). A number in use makes
# Xvfb end at once, and the next one is tried; a server that does not come up (a busy machine) too.
# The number is written once the server accepts connections.
start_server() {
  number=
  for attempt in 1 2 3 4 5 6 7 8; do
    candidate=$(( 100 + ($$ * 7 + attempt * 4099 + ${restarts:-0} * 613) % 30000 ))
    : >"$work/display"
    Xvfb ":$candidate" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    waited=0
    while [ $waited -lt 200 ]; do
      number=$(tr -dc 0-9 <"$work/display")
      [ -n "$number" ] && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.05
      waited=$((waited + 1))
    done
    [ -n "$number" ] && return 0
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
    sleep "0.$attempt"
  done
  echo "with_display.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
}

# openbox runs its start-up command once it manages the screen: the file it makes says so. It reads
# only the tree's settings (no user's or system's menus, keys or themes choices).
start_manager() {
  [ -n "$manager" ] || return 0
  rm -f "$work/wm-ready"
  openbox --sm-disable --config-file "$(dirname "$0")/openbox.xml" --startup "touch '$work/wm-ready'" \
    >"$work/wm.log" 2>&1 &
  wm=$!
  waited=0
  while [ $waited -lt 1200 ]; do
    [ -e "$work/wm-ready" ] && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
    waited=$((waited + 1))
  done
  echo "with_display.sh: openbox did not start on :$number:" >&2
  cat "$work/wm.log" >&2
  exit 2
}

stop_manager() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=
  fi
}

stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  fi
}

unset WAYLAND_DISPLAY
# A test program that cannot reach its server at all ends with 75 before running any test (see
# testing/main_wx.cpp); it is started again on a new server, as nothing of it has run yet.
restarts=0
while :; do
  start_server
  DISPLAY=":$number"
  export DISPLAY
  start_manager
  "$@"
  status=$?
  [ $status -ne 75 ] && exit $status
  restarts=$((restarts + 1))
  echo "with_display.sh: the program could not reach the X server on :$number (restart $restarts); its log:" >&2
  cat "$work/xvfb.log" >&2
  stop_manager
  stop_server
  [ $restarts -ge 3 ] && exit $status
done
