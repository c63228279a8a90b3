#!/usr/bin/env bash
# A headless run plays its frames, creates its data folder and prints exactly one statistics line.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

out="$("$bin" --headless --frames 120 --stats --data-dir "$tmp/data" 2>"$tmp/err")"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$tmp/err"; fail=1; }
lines="$(grep -c '^stats: ' <<<"$out")"
[ "$lines" = 1 ] || { echo "expected one stats line, got: $out"; fail=1; }
re='^stats: frames=120 seconds=[0-9.]+ fps=[0-9.]+ frame_ms_median=[0-9.]+ frame_ms_max=[0-9.]+ peak_rss_mb=[0-9.]+ levels_won=0 levels_failed=0$'
grep -Eq "$re" <<<"$out" || { echo "malformed stats line: $out"; fail=1; }
rss="$(sed -E 's/.*peak_rss_mb=([0-9.]+).*/\1/' <<<"$out")"
awk -v r="$rss" 'BEGIN { exit !(r > 0) }' || { echo "peak_rss_mb is not measured: $rss"; fail=1; }

# Without --stats nothing is printed on standard output.
out="$("$bin" --headless --frames 3 --data-dir "$tmp/data")"
[ -z "$out" ] || { echo "unexpected output: $out"; fail=1; }

# A headless run has no pixels: asking for a screenshot says so and fails.
"$bin" --headless --frames 2 --screenshot "$tmp/shot.png" --data-dir "$tmp/data" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || { echo "--screenshot headless: exit status $status, expected 1"; fail=1; }
grep -q "screenshot" "$tmp/err" || { echo "--screenshot headless: no message"; fail=1; }

# The placeholder drivers end cleanly: the autoplayer at once, the script player with a message.
out="$("$bin" --headless --autoplay 2 --stats --data-dir "$tmp/data")" || { echo "--autoplay failed"; fail=1; }
grep -q "levels_won=" <<<"$out" || { echo "--autoplay: no stats line"; fail=1; }
"$bin" --headless --script "$tmp/none.txt" --data-dir "$tmp/data" 2>"$tmp/err"
[ $? -ne 0 ] && [ -s "$tmp/err" ] || { echo "--script: no failure message"; fail=1; }
exit $fail
