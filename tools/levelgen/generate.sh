#!/bin/sh
# Rebuilds the level generator and rewrites every built-in level into assets/Data/Levels/.
#   tools/levelgen/generate.sh [BUILD_DIR]
# Needs cmake, a C++20 compiler and libpng-dev.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/levelgen-build}
out="$repo/assets/Data/Levels"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel
# The catalogue counts levels by probing 1.png, 2.png, ... so a level removed from the
# list must not leave its old image behind.
mkdir -p "$out"
# The level table (levels.tsv) stays: the generator keeps the measured columns of levels
# that keep their names.
rm -f "$out"/[0-9]*.png "$out"/names.txt
"$build/levelgen" "$out"
