#!/bin/sh
# Builds the sound generator and rewrites assets/sounds, then checks the result.
#   tools/sfxgen/generate.sh            (from anywhere)
#   SFXGEN_BUILD=/some/dir tools/sfxgen/generate.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${SFXGEN_BUILD:-/tmp/sfxgen-build}
out="$root/assets/sounds"

cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j >/dev/null
mkdir -p "$out"
"$build/sfxgen" "$out"
"$build/sfxgen" --check "$out"
