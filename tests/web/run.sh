#!/usr/bin/env bash
# Runs the browser tests against the browser build in $1; skipped (77) when there is no such build.
set -u
web="$1"
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -f "$web/starblocks.wasm" ] || [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "no browser build in $web (./setup.sh test makes one): skipped"
  exit 77
fi
exec node "$here/browser_test.js" "$web" "$web/shots"
