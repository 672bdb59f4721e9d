#!/usr/bin/env bash
# Builds the browser version (libraries from the cache), serves it on 127.0.0.1 and plays it
# in Debian's headless Chromium over the DevTools protocol (web/test/browser-test.js): the
# menu, Play, level 1, two shots by touch, the sound switch, a reload and a new browser on the
# same profile, each step checked from screenshots (kept in build-web/web-test/) and the game's
# state; then one pass on an emulated phone prints the phone's figures (web/test/phone.js), the
# kill test and the offline start (which stops the server) among them. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-web}
bash scripts/web.sh

source scripts/web-browser-env.sh
port=$(free_port)
python3 scripts/web-serve.py "$BUILD_DIR/site" --port "$port" > "$BUILD_DIR/web-test-server.log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
wait_for_url "http://127.0.0.1:$port/bubblecomb.html" 5 || true

NODE_PATH="$WEB_NODE_MODULES" node web/test/browser-test.js \
  --url "http://127.0.0.1:$port/bubblecomb.html" --chromium "$(command -v chromium)" \
  --profile "$profile/profile" --shots "$BUILD_DIR/web-test" --port "$(free_port)" --server-pid "$server" \
  --site "$BUILD_DIR/site" --native "${NATIVE_BUILD_DIR:-build}/bubblecomb"
