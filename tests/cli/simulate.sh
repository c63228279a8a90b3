#!/usr/bin/env bash
# The simulation tool: children in processes of their own, gathered into one CSV that is the same byte for byte
# on a second run, with the plot and the summary beside it; a bad profiles file is refused.
set -u
build="$3"
sim="$build/simulate"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/p.txt" <<'P'
careful 0.97 0.95 0.97 0.01 1.0 0.3 0.02 0.1 0
wobbly  0.80 0.72 0.78 0.08 1.8 0.5 0.05 0.15 0
P
for run in a b; do
  "$sim" "$tmp/p.txt" --levels 6 --seeds 2 --jobs 3 --out "$tmp/$run" 2>"$tmp/err.$run"
  status=$?
  [ "$status" -eq 0 ] || { echo "run $run: exit status $status"; cat "$tmp/err.$run"; fail=1; }
done
cmp -s "$tmp/a/levels.csv" "$tmp/b/levels.csv" || { echo "two runs wrote different CSVs"; diff "$tmp/a/levels.csv" "$tmp/b/levels.csv" | head; fail=1; }
lines=$(wc -l <"$tmp/a/levels.csv")
[ "$lines" -eq 25 ] || { echo "expected a header and 24 levels, got $lines lines"; fail=1; }
head -1 "$tmp/a/levels.csv" | grep -qx "profile,seed,index,exercise_type,rank,level_file,result,mistakes,seconds,rank_after" ||
  { echo "CSV header"; head -1 "$tmp/a/levels.csv"; fail=1; }
[ -s "$tmp/a/ranks.png" ] || { echo "no plot"; fail=1; }
grep -q "careful" "$tmp/a/summary.md" || { echo "no summary"; fail=1; }

echo "kid 2 0.9 0.9 0.1 1 0.2 0 0 0" >"$tmp/bad.txt"
"$sim" "$tmp/bad.txt" --out "$tmp/c" 2>"$tmp/err.c"
[ $? -eq 2 ] || { echo "a bad profiles file was not refused"; fail=1; }
grep -q "line 1" "$tmp/err.c" || { echo "the refusal names no line"; cat "$tmp/err.c"; fail=1; }
exit $fail
