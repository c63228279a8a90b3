#!/usr/bin/env bash
# Playing as a named player: the player's folder and skill file appear, the chosen level is logged,
# and a name that would leave the data folder is refused.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin" --headless --play-as Mia --frames 5 --data-dir "$tmp/data" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || { echo "--play-as Mia: exit status $status"; cat "$tmp/err"; fail=1; }
[ -s "$tmp/data/Mia/Skill.dat" ] || { echo "no skill file for Mia"; fail=1; }
grep -q "Level chosen: level1.dat, file: .*0_level0/level1.dat" "$tmp/err" || { echo "chosen level not logged"; cat "$tmp/err"; fail=1; }

for name in "../escape" "a/b" ""; do
  "$bin" --headless --play-as "$name" --frames 2 --data-dir "$tmp/data" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || { echo "--play-as '$name': exit status $status, expected 2"; fail=1; }
done
[ ! -e "$tmp/escape" ] || { echo "a refused name made a folder outside the data folder"; fail=1; }
exit $fail
