#!/bin/sh
# run_fuzz_test.sh RUN_FUZZ: the fuzz runner gives its target a private TMPDIR inside the run's work
# folder, removes it all after a clean run and keeps it after a failing one. The "target" is a
# script that writes a scratch file where a fuzz target writes one and reports what it saw.
set -eu
runner=$1
outer=$(mktemp -d "${TMPDIR:-/tmp}/run-fuzz-test.XXXXXX")
trap 'rm -rf "$outer"' EXIT
mkdir -p "$outer/bin"
cat > "$outer/bin/fake_fuzz" <<'TARGET'
#!/bin/sh
printf 'input' > "$TMPDIR/scratch-$$.dbc"
stat -c '%a' "$(dirname "$TMPDIR")" > "$TMPDIR/../mode"
echo "$TMPDIR" > "$TMPDIR/../tmpdir"
exit "${FAKE_FUZZ_EXIT:-0}"
TARGET
chmod +x "$outer/bin/fake_fuzz"
fail() { echo "FAIL: $*"; exit 1; }

# A clean run: nothing is left in the folder the runner was given.
TMPDIR="$outer/tmp"; export TMPDIR; mkdir -p "$TMPDIR"
sh "$runner" "$outer/bin" fake_fuzz 1 > "$outer/clean.log" 2>&1 || fail "clean run: $(cat "$outer/clean.log")"
left=$(ls -A "$outer/tmp")
[ -z "$left" ] || fail "a clean run left: $left"

# A failing run keeps its work folder, private, with the target's TMPDIR and scratch file inside it.
FAKE_FUZZ_EXIT=3 sh "$runner" "$outer/bin" fake_fuzz 1 > "$outer/fail.log" 2>&1 && fail "a failing run passed"
work=$(ls -d "$outer/tmp"/fuzz-fake_fuzz.* 2>/dev/null | head -n 1)
[ -n "$work" ] || fail "a failing run kept no work folder"
[ "$(cat "$work/mode")" = 700 ] || fail "the work folder's mode is $(cat "$work/mode"), not 700"
[ "$(cat "$work/tmpdir")" = "$work/tmp" ] || fail "the target's TMPDIR was $(cat "$work/tmpdir")"
ls "$work/tmp"/scratch-*.dbc > /dev/null 2>&1 || fail "the scratch file is not in the work folder"
[ -z "$(ls -A "$outer/tmp" | grep -v '^fuzz-fake_fuzz\.')" ] || fail "files beside the work folder: $(ls -A "$outer/tmp")"
echo "run_fuzz: private TMPDIR, removed after a clean run, kept after a failing one"
