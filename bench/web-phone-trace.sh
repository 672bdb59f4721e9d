#!/usr/bin/env bash
# Where the browser build's long tasks go on the emulated phone (bench/web-phone-trace.js): a
# Chromium trace from the navigation until some seconds after the menu can be used, and every
# main-thread task over a threshold with the functions that took its time. Serves a site
# folder (default build-web/site, built when missing) the way `scripts/web.sh --serve` does.
# For the game's own function names, build with the names kept:
#   BUILD_DIR=build-web-names CMAKE_ARGS=-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs scripts/web.sh
#
#   bench/web-phone-trace.sh [--dir SITE] [--over MS] [--seconds S] [--fast] [--out trace.json]
#                            [--focus NAME,NAME] [--tap BUTTON]
# --tap PlayBtn: the menu settles, Play is tapped and the level list's opening is traced.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web/site
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir=$2; shift 2 ;;
    --over|--seconds|--out|--focus|--tap) args+=("$1" "$2"); shift 2 ;;
    --fast) args+=(--fast 1); shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-phone-trace.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
source scripts/web-browser-env.sh
[ -f "$dir/sw.js" ] || bash scripts/web.sh > /dev/null
port=$(free_port)
python3 scripts/web-serve.py "$dir" --port "$port" --bind 127.0.0.1 > /dev/null 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
url="http://127.0.0.1:$port/bubblecomb.html"
wait_for_url "$url" 10 || true
NODE_PATH="$WEB_NODE_MODULES" node bench/web-phone-trace.js --chromium "$(command -v chromium)" --url "$url" \
  --profile "$profile" --port "$(free_port)" "${args[@]}"
