#!/usr/bin/env bash
# The renderer's measuring scene runs on its own and refuses to be mixed with playing.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

out="$("$bin" --headless --bench-scene --frames 5 --stats --data-dir "$tmp/data" 2>"$tmp/err")"
[ $? -eq 0 ] || { echo "--bench-scene failed"; cat "$tmp/err"; fail=1; }
grep -q '^stats: frames=5 ' <<<"$out" || { echo "--bench-scene: no stats line: $out"; fail=1; }

for extra in "--autoplay 2" "--play-as Mia"; do
  "$bin" --headless --bench-scene $extra --frames 5 --data-dir "$tmp/data" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || { echo "--bench-scene $extra: exit status $status, expected 2"; fail=1; }
done
exit $fail
