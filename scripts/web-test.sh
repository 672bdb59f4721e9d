#!/usr/bin/env bash
# Builds the browser version (libraries from the cache), serves it on 127.0.0.1 and plays it
# in Debian's headless Chromium over the DevTools protocol (web/test/browser-test.js): the
# menu, Play, level 1, two shots by touch, the sound switch, a reload and a new browser on the
# same profile, each step checked from screenshots (kept in build-web/web-test/) and the game's
# state. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-web}
CACHE=${BC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblecomb/web-libs}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

bash scripts/web.sh

need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "web-test: installing ${need[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${need[@]}"
fi

# The DevTools client, from npm by name, kept beside the library cache.
modules="$CACHE/../web-test-node"
if [ ! -f "$modules/node_modules/chrome-remote-interface/package.json" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --no-save --loglevel=error chrome-remote-interface@0.34.0
fi

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$BUILD_DIR" > "$BUILD_DIR/web-test-server.log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/bubblecomb.html')" 2>/dev/null && break
  sleep 0.1
done

NODE_PATH="$(cd "$modules" && pwd)/node_modules" node web/test/browser-test.js \
  --url "http://127.0.0.1:$port/bubblecomb.html" --chromium "$(command -v chromium)" \
  --profile "$profile/profile" --shots "$BUILD_DIR/web-test" --port "$(free_port)"
