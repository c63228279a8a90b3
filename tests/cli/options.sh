#!/usr/bin/env bash
# The command line: --help lists every option; unknown options and malformed values exit with status 2,
# one line of error and the usage on standard error.
set -u
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

out="$("$bin" --help)" || { echo "--help exited with $?"; fail=1; }
for opt in --data-dir --levels-dir --size --fullscreen --headless --play-as --autoplay --script --frames \
           --screenshot --seed --touch --stats --editor --play-level --verbose --export-progress --quality --help; do
  grep -q -- "$opt" <<<"$out" || { echo "--help does not list $opt"; fail=1; }
done

bad=(
  "--bogus"
  "stray"
  "--size"
  "--size 12x"
  "--size x720"
  "--size 0x720"
  "--size 1280x720x3"
  "--size -1280x720"
  "--size 99999x720"
  "--frames"
  "--frames abc"
  "--frames -5"
  "--frames 0"
  "--frames 12.5"
  "--frames +5"
  "--autoplay two"
  "--seed 4294967296"
  "--seed -1"
  "--headless=yes"
  "--data-dir"
  "--play-as="
  "--autoplay 1 --script x.txt"
  "--editor=yes"
  "--editor --play-as Mia"
  "--editor --autoplay 1"
  "--play-level"
  "--play-level x.dat --play-as Mia"
  "--quality"
  "--quality 6"
  "--quality -1"
  "--quality high"
)
for args in "${bad[@]}"; do
  # shellcheck disable=SC2086
  "$bin" $args --headless --frames 1 >"$tmp/out" 2>"$tmp/err"
  status=$?
  if [ "$status" -ne 2 ]; then echo "'$args': exit status $status, expected 2"; fail=1; fi
  first="$(head -n 1 "$tmp/err")"
  case "$first" in
    starblocks:*) ;;
    *) echo "'$args': first line of the error is '$first'"; fail=1 ;;
  esac
  grep -q "^usage: starblocks" "$tmp/err" || { echo "'$args': no usage after the error"; fail=1; }
  [ -s "$tmp/out" ] && { echo "'$args': wrote to standard output"; fail=1; }
done

# Values may also be given as --name=value.
"$bin" --headless --frames=2 --size=640x480 --seed=7 --quality=4 --data-dir="$tmp/d" || { echo "--name=value refused"; fail=1; }
exit $fail
