#!/usr/bin/env bash
# The browser build measured on an emulated phone (web/test/phone.js): medians of several runs
# of the phone table's figures, and the kill test ten times. Builds and serves the build the way
# `scripts/web.sh --serve` does, or serves a given folder: a site (build-web/site) the same
# way, an older build's folder with a plain server.
#
#   bench/web-phone.sh [--runs 3] [--kills 10] [--dir FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
kills=10
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --dir) dir=$(cd "$2" && pwd); shift 2 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-phone.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
source scripts/web-browser-env.sh

if [ -n "$dir" ] && [ -f "$dir/sw.js" ]; then  # a site as scripts/web.sh lays it out: served as --serve does
  serve="python3 scripts/web-serve.py '$dir' --port {port} --bind 127.0.0.1"
elif [ -n "$dir" ]; then
  serve="python3 -m http.server {port} --bind 127.0.0.1 --directory '$dir'"
else
  bash scripts/web.sh > /dev/null
  serve="env BC_WEB_PORT={port} bash scripts/web.sh --serve"
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
NODE_PATH="$WEB_NODE_MODULES" node bench/web-phone.js --chromium "$(command -v chromium)" --serve "$serve" \
  --page bubblecomb.html --profile "$profile" --runs "$runs" --kills "$kills" --port "$(free_port)"
