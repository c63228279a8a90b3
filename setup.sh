#!/usr/bin/env bash
# Prepares a Debian 12 machine for Starblocks and builds it.
#   ./setup.sh          install what is missing, configure once, build
#   ./setup.sh play     ... then start the game
#   ./setup.sh test     ... then run every test (the browser build's too)
#   ./setup.sh web      install what the browser build needs, build it into build-web/ and serve its page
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

# The browser build: the toolchain and a browser for its tests, both from Debian; npm for the test driver
# where the machine's Node.js came without it.
WEB_PACKAGES=(emscripten chromium)
case "${1:-}" in
  test|web)
    PACKAGES+=("${WEB_PACKAGES[@]}")
    command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
    ;;
esac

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

# Builds the browser build into build-web/ (the toolchain's helpers find their Node.js modules in Debian's folder).
build_web() {
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  local web="${SB_WEB_BUILD_DIR:-build-web}"
  if [ ! -f "$web/build.ninja" ]; then
    emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$web" -j"$(nproc)"
  # The browser tests' driver, at the version its lock file names.
  if [ ! -d tests/web/node_modules ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

BUILD="${SB_BUILD_DIR:-build}"  # another folder for a second build side by side
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j"$(nproc)"

case "${1:-}" in
  play) shift; exec "$BUILD/starblocks" "$@" ;;
  test) shift; build_web; cd "$BUILD" && exec ctest --output-on-failure -j"$(nproc)" "$@" ;;
  web)
    shift
    build_web
    exec node "${SB_WEB_BUILD_DIR:-build-web}/serve.js" "${SB_WEB_BUILD_DIR:-build-web}" "${1:-8080}"
    ;;
  "") ;;
  *) echo "usage: ./setup.sh [play|test|web]" >&2; exit 2 ;;
esac
