#!/usr/bin/env bash
# The progress export from the command line: every player's CSV, the one for all players and the three graphs go
# into a new folder inside the folder given (made when missing), the data folder is left as it was, a second export
# never overwrites the first, and a folder that cannot be written is refused with a reason and status 1.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/data/MIA" "$tmp/data/VÄINÖ"
printf '0_0\n+level1\nEnd_Of_File\n' > "$tmp/data/MIA/Data.dat"
before="$(cd "$tmp/data" && find . -type f -exec md5sum {} + | sort)"

out="$("$bin" --data-dir "$tmp/data" --export-progress "$tmp/out/new" 2>"$tmp/err")"
status=$?
[ "$status" -eq 0 ] || { echo "export: exit status $status"; cat "$tmp/err"; fail=1; }
grep -q "Progress of 2 players written to $tmp/out/new/Starblocks progress " <<<"$out" || { echo "export said: $out"; fail=1; }
dir="$(ls -d "$tmp"/out/new/*/ | head -1)"
for f in MIA.csv VÄINÖ.csv all-players.csv graph-building.png graph-symmetry.png graph-deconstruction.png; do
  [ -s "$dir/$f" ] || { echo "no $f in $dir"; fail=1; }
done
grep -q "^level,MIA,building,1,,,,,,,level1,won,1$" "$dir/MIA.csv" || { echo "MIA.csv lacks the level row"; cat "$dir/MIA.csv"; fail=1; }
after="$(cd "$tmp/data" && find . -type f -exec md5sum {} + | sort)"
[ "$before" = "$after" ] || { echo "the export changed the data folder"; fail=1; }
[ ! -e "$tmp/data/MIA/Skill.dat" ] || { echo "the export made a skill file"; fail=1; }

"$bin" --data-dir "$tmp/data" --export-progress "$tmp/out/new" >/dev/null 2>&1 || { echo "second export failed"; fail=1; }
[ "$(ls "$tmp/out/new" | wc -l)" -eq 2 ] || { echo "the second export did not get a folder of its own"; ls "$tmp/out/new"; fail=1; }

touch "$tmp/afile"
"$bin" --data-dir "$tmp/data" --export-progress "$tmp/afile" >/dev/null 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || { echo "export onto a file: exit status $status"; fail=1; }
grep -q "the progress was not exported: .* is a file, not a folder" "$tmp/err" || { echo "no reason given:"; cat "$tmp/err"; fail=1; }

exit $fail
