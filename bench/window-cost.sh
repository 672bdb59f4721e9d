#!/usr/bin/env bash
# Measures the game in a real window under Xvfb: start to first frame, start to the still menu,
# CPU s per wall s, RSS and frames presented per second in the idle menu and while a scripted
# drag-and-fire plays level 1, and the time from closing the window to the process being gone.
#   bench/window-cost.sh [--peer] [--runs N] [--seconds S] [--size WxH] [--renderer R] [--binary PATH]
# --peer runs the same measurements on Frozen Bubble (Debian frozen-bubble) in the same run and
# prints the ratios; on a machine shared with other work the ratios are what to compare.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(xvfb xdotool libx11-dev libxdamage-dev gcc python3)
for a in "$@"; do [ "$a" = "--peer" ] && packages+=(frozen-bubble); done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
binary=build/bubblecomb
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ -x "$binary" ] || { echo "window-cost: no game at $binary (build first, or pass --binary)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gcc -O2 -o "$tmp/xframes" bench/xframes.c -lX11 -lXdamage
python3 bench/window_cost.py --binary "$binary" --xframes "$tmp/xframes" "${args[@]}"
