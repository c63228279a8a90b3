#!/usr/bin/env bash
# screenshots.sh: makes the software centre's screenshots with the game itself, in a real window under a virtual
# X server, and writes them into packaging/screenshots/ (the names and sizes the metadata lists).
#
#   tools/screenshots.sh [build folder]     (default: build)
#
# Each picture is a short play script on the first copy level, as a child would play it: two blocks placed, and
# the level finished with its stars. Run it again when the look of the game changes, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out=packaging/screenshots
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

cat >"$tmp/building.txt" <<'STEPS'
wait 120
tap grid_X0_Z1_Y1
wait 10
tap grid_X1_Z1_Y1
wait 40
STEPS
cat >"$tmp/level-won.txt" <<'STEPS'
wait 120
tap grid_X0_Z1_Y1
wait 10
tap grid_X1_Z1_Y1
wait 10
tap grid_X2_Z1_Y1
wait 10
tap grid_X3_Z1_Y1
wait 30
press CheckButton
wait 150
STEPS

for shot in building level-won; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/starblocks" --size 1280x720 --seed 1 --play-as Mia \
    --data-dir "$tmp/data-$shot" --script "$tmp/$shot.txt" --screenshot "$out/$shot.png"
  echo "screenshots: wrote $out/$shot.png"
done
