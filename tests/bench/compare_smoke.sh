#!/usr/bin/env bash
# The side-by-side comparison runs whole in its quick form: every program starts in the one virtual X server,
# and every row of its three tables comes with figures read from the runs (a run that failed or printed no
# statistics leaves "n/a" or a failure count in its row). Skipped (77) where there is no virtual X server.
set -u
src="$1"
build="$2"
command -v xvfb-run >/dev/null 2>&1 || { echo "no xvfb-run here: skipped"; exit 77; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

bash "$src/bench/compare.sh" --quick --build "$build" >"$tmp/table" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || { bad "compare.sh --quick: exit status $status"; cat "$tmp/err"; }
grep -q '^Load average at the start: [0-9.]* [0-9.]* [0-9.]*; at the end: [0-9.]* [0-9.]* [0-9.]*\.$' "$tmp/table" ||
  bad "no load averages"

num='[0-9]+(\.[0-9]+)?'
row() { grep -Eq "^\| $1 \|\$" "$tmp/table" || bad "no row like: | $1 |"; }
for t in 1 2 4 default; do
  row "$t \| bare program \| $num \| $num–$num \| 1\.00 \| $num \| $num \| —"
  row "$t \| measuring scene, quality 0 \| $num \| $num–$num \| $num \| $num \| $num \| 0 \(fixed\)"
  row "$t \| autoplay 2, adaptive quality \| $num \| $num–$num \| $num \| $num \| $num \| [0-9]( [0-9])*"
  row "$t \| autoplay 2, quality 0 \| $num \| $num–$num \| $num \| $num \| $num \| 0 \(fixed\)"
done
for k in "first scene" "a level \(--play-as\)" "bare program"; do row "$k \| $num \| $num"; done
row "glxgears -geometry 1920x1080, 1 s \| $num \| —"
for p in "bare program" "measuring scene, quality 0" "autoplay 2, adaptive quality" "autoplay 2, quality 0"; do
  row "$p \| $num \| [+-]$num"
done
[ "$fail" -eq 0 ] || cat "$tmp/table"
exit $fail
