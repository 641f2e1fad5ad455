#!/bin/sh
# source_time_test.sh RESOURCES_CMAKE PROJECT_DIR: a version record's BuildDateTime is the source's
# time, never the configure's: SOURCE_DATE_EPOCH when set, else the commit's time; a second configure
# of an unchanged tree leaves the generated record untouched.
set -eu
resources=$1
project=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/source-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
record() { grep -o 'BuildDateTime [^\\]*' "$1/probe_version.cpp" | sed 's/^BuildDateTime //; s/"//g'; }

# A checkout whose one commit was made at a known time.
cp -r "$project" "$work/src"
git -C "$work/src" init -q
git -C "$work/src" add -A
GIT_COMMITTER_DATE="2021-03-04T05:06:07Z" GIT_AUTHOR_DATE="2021-03-04T05:06:07Z" \
  git -C "$work/src" -c user.name=t -c user.email=t@localhost commit -qm one

env -u SOURCE_DATE_EPOCH cmake -S "$work/src" -B "$work/b1" -DQOR_RESOURCES_CMAKE="$resources" > "$work/b1.log" 2>&1 \
  || fail "configure: $(cat "$work/b1.log")"
[ "$(record "$work/b1")" = "2021-03-04 05:06:07" ] || fail "without SOURCE_DATE_EPOCH: $(record "$work/b1")"
before=$(stat -c %Y "$work/b1/probe_version.cpp")
sleep 1
env -u SOURCE_DATE_EPOCH cmake "$work/b1" > "$work/b1.log" 2>&1 || fail "second configure: $(cat "$work/b1.log")"
after=$(stat -c %Y "$work/b1/probe_version.cpp")
[ "$before" = "$after" ] || fail "a second configure rewrote the record"

SOURCE_DATE_EPOCH=1700000000 cmake -S "$work/src" -B "$work/b2" -DQOR_RESOURCES_CMAKE="$resources" > "$work/b2.log" 2>&1 \
  || fail "configure with SOURCE_DATE_EPOCH: $(cat "$work/b2.log")"
[ "$(record "$work/b2")" = "2023-11-14 22:13:20" ] || fail "with SOURCE_DATE_EPOCH: $(record "$work/b2")"

# Not a checkout: the time the top CMakeLists.txt was changed.
cp -r "$project" "$work/plain"
touch -d "2019-08-09 10:11:12 UTC" "$work/plain/CMakeLists.txt"
GIT_CEILING_DIRECTORIES="$work" env -u SOURCE_DATE_EPOCH cmake -S "$work/plain" -B "$work/b3" -DQOR_RESOURCES_CMAKE="$resources" > "$work/b3.log" 2>&1 \
  || fail "configure outside a checkout: $(cat "$work/b3.log")"
[ "$(record "$work/b3")" = "2019-08-09 10:11:12" ] || fail "outside a checkout: $(record "$work/b3")"
echo "version records carry the source's time"
