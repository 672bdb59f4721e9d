#!/usr/bin/env bash
# Draws the screenshots the AppStream metadata shows (packaging/screenshots/*.png) with the
# built game, headless, so they always show the game as it is.
#   packaging/screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build}/bubblecomb
out=$here/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Two shots by the built-in player, then a finger held up and to the left: the guide shows
# the bounce off the wall.
cat >"$work/aim.txt" <<'SCRIPT'
60 autoplay 2
250 touch down 0 700 1300
256 touch move 0 420 1250
SCRIPT

"$game" --headless --seed 7 --data-dir "$work/menu" --scene MainMenu --frames 90 --screenshot "89:$out/main-menu.png"
"$game" --headless --seed 7 --data-dir "$work/puzzle" --scene LevelBased --level 4 --frames 280 \
  --script "$work/aim.txt" --screenshot "279:$out/puzzle.png"
"$game" --headless --seed 7 --data-dir "$work/survival" --scene Survival --frames 280 \
  --script "$work/aim.txt" --screenshot "279:$out/survival.png"
ls -l "$out"
