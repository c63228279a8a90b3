#!/usr/bin/env bash
# Prepares a Debian 12 machine for Starblocks and builds it.
#   ./setup.sh          install what is missing, configure once, build
#   ./setup.sh play     ... then start the game
#   ./setup.sh test     ... then run every test
# A second run installs nothing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libfreetype-dev fonts-sil-andika libopenal-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libegl1 libegl-dev
  sox
  desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD="${SB_BUILD_DIR:-build}"  # another folder for a second build side by side
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j"$(nproc)"

case "${1:-}" in
  play) shift; exec "$BUILD/starblocks" "$@" ;;
  test) shift; cd "$BUILD" && exec ctest --output-on-failure -j"$(nproc)" "$@" ;;
  "") ;;
  *) echo "usage: ./setup.sh [play|test]" >&2; exit 2 ;;
esac
