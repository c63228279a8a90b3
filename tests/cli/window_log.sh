#!/usr/bin/env bash
# A run in a window keeps its log in the data folder, for a parent to send with a bug report: log.txt starts with
# the game's version, the time and both data folders, holds the run's lines, and the run before moves to
# log.1.txt. A headless run (scripts, tests) keeps no file.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bad() { echo "$*"; fail=1; }
data="$tmp/data"

"$bin" --headless --frames 3 --data-dir "$data" 2>/dev/null || bad "the headless run failed"
[ ! -e "$data/log.txt" ] || bad "a headless run kept a log file"

for run in 1 2; do
  xvfb-run -a -s "-screen 0 640x360x24" "$bin" --size 640x360 --frames 5 --verbose --data-dir "$data" 2>"$tmp/err$run" ||
    { bad "window run $run failed"; cat "$tmp/err$run"; }
  sleep 1  # the header's time is to the second: two runs, two times
done
[ -f "$data/log.txt" ] && [ -f "$data/log.1.txt" ] || { bad "expected log.txt and log.1.txt: $(ls "$data")"; exit 1; }
[ ! -e "$data/log.2.txt" ] || bad "only two runs, yet a log.2.txt"
re="^Starblocks [0-9]+\.[0-9]+\.[0-9]+, started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} UTC; game data .+; player data $data$"
for f in log.txt log.1.txt; do
  head -1 "$data/$f" | grep -Eq "$re" || bad "$f does not start with the header: $(head -1 "$data/$f")"
done
[ "$(head -1 "$data/log.txt")" != "$(head -1 "$data/log.1.txt")" ] || bad "log.1.txt is not the earlier run's"
# The game's lines of the second run on standard error are in its log too (the graphics driver may print lines
# of its own there, which the game never sees).
grep -q '^Window: ' "$tmp/err2" || bad "the window run wrote no line of its own: $(cat "$tmp/err2")"
while read -r line; do
  grep -qxF -- "$line" "$data/log.txt" || bad "not in log.txt: $line"
done < <(grep -E '^(Window|Renderer|warning): ' "$tmp/err2")
exit $fail
