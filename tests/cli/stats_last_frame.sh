#!/usr/bin/env bash
# A level won in the very last frame of a play script is counted in the statistics line, as the files have it.
set -u
bin="$1"
src="$2"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The worked example level: two blocks on layer 1, one on top of the first; the check button is the last step.
cat >"$tmp/win.txt" <<'SCRIPT'
wait 90
tap grid_X0_Z0_Y1
wait 30
tap grid_X1_Z1_Y1
wait 30
tap ModelPieceY1X0Z0
wait 40
press CheckButton
SCRIPT
out="$("$bin" --headless --stats --verbose --play-as Mia --script "$tmp/win.txt" --levels-dir "$src/tests/fixtures/levels" \
        --data-dir "$tmp/data" 2>"$tmp/err")"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$tmp/err"; fail=1; }
grep -Eq '^stats: .* levels_won=1 levels_failed=0$' <<<"$out" || { echo "the win is not counted: $out"; fail=1; }
grep -q "Level chosen: level1.dat" "$tmp/err" || { echo "not the expected level"; cat "$tmp/err"; fail=1; }
exit "$fail"
