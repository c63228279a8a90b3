#!/usr/bin/env bash
# What a newcomer meets first: with no display and no --headless the game says in one line how to run it and
# exits 1 (it never runs on unseen); the log shows a parent only what matters, and --verbose adds the
# developers' lines (the chosen level file's full path).
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# No display: one line, naming both ways out, status 1, and it ends at once (a timeout would mean it ran on).
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --frames 100000 --data-dir "$tmp/data" \
  >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || { echo "no display: exit status $status, expected 1"; cat "$tmp/err"; fail=1; }
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "no display: expected one line, got:"; cat "$tmp/err"; fail=1; }
grep -q -- "--headless" "$tmp/err" || { echo "no display: the line does not name --headless"; fail=1; }
grep -q "virtual display" "$tmp/err" || { echo "no display: the line does not name a virtual display"; fail=1; }
[ ! -s "$tmp/out" ] || { echo "no display: unexpected output"; cat "$tmp/out"; fail=1; }

# The log: a level played without --verbose names no full path; with it, the developers' line is there.
"$bin" --headless --play-as Mia --frames 30 --data-dir "$tmp/data" 2>"$tmp/quiet"
grep -q "Level chosen" "$tmp/quiet" && { echo "a developer's line without --verbose:"; cat "$tmp/quiet"; fail=1; }
grep -q "$tmp" "$tmp/quiet" && { echo "a full path without --verbose:"; cat "$tmp/quiet"; fail=1; }
"$bin" --headless --play-as Mia --frames 30 --data-dir "$tmp/data" --verbose 2>"$tmp/loud"
grep -q "Level chosen: level" "$tmp/loud" || { echo "--verbose does not show the level chosen:"; cat "$tmp/loud"; fail=1; }

exit $fail
