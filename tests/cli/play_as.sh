#!/usr/bin/env bash
# Playing as a named player: the player's folder (the name in capitals) and skill file appear, the chosen level
# is logged, the same name in another case is the same child, and a name a child could not type is refused.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin" --headless --play-as Mia --frames 5 --verbose --data-dir "$tmp/data" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || { echo "--play-as Mia: exit status $status"; cat "$tmp/err"; fail=1; }
[ -s "$tmp/data/MIA/Skill.dat" ] || { echo "no skill file for MIA"; fail=1; }
grep -q "Level chosen: level1.dat, file: .*0_level0/level1.dat" "$tmp/err" || { echo "chosen level not logged"; cat "$tmp/err"; fail=1; }

"$bin" --headless --play-as " mia " --frames 5 --data-dir "$tmp/data" 2>"$tmp/err" || { echo "--play-as ' mia ' failed"; fail=1; }
[ "$(ls -d "$tmp"/data/*/ | xargs -n1 basename)" = "MIA" ] || { echo "' mia ' is not MIA: $(ls "$tmp/data")"; fail=1; }
mkdir "$tmp/data/Leo"  # a player made before names were kept in capitals
"$bin" --headless --play-as LEO --frames 5 --data-dir "$tmp/data" 2>"$tmp/err" || { echo "--play-as LEO failed"; fail=1; }
[ ! -e "$tmp/data/LEO" ] && [ -s "$tmp/data/Leo/Skill.dat" ] || { echo "LEO did not play as Leo"; fail=1; }

for name in "../escape" "a/b" "" "   " "_CustomPlayer" "ANNA."; do
  "$bin" --headless --play-as "$name" --frames 2 --data-dir "$tmp/data" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || { echo "--play-as '$name': exit status $status, expected 2"; fail=1; }
done
[ ! -e "$tmp/escape" ] || { echo "a refused name made a folder outside the data folder"; fail=1; }
exit $fail
