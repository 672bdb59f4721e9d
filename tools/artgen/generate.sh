#!/bin/sh
# Rebuilds the sprite generator and repaints every sprite into assets/sprites/ and the
# application icon into packaging/icons/.
#   tools/artgen/generate.sh [BUILD_DIR]
# Needs cmake, a C++20 compiler, libcairo2-dev, libpng-dev and fonts-dejavu-core.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/artgen-build}
out="$repo/assets/sprites"

if ! fc-list 2>/dev/null | grep -q "DejaVuSans-Bold.ttf"; then
    echo "generate.sh: DejaVu Sans Bold not found (apt-get install fonts-dejavu-core);" \
         "lettering would fall back to another font" >&2
    exit 1
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel
"$build/artgen" "$out"
"$build/artgen" --check "$out"
# The application icon for the desktop menu (installed into the hicolor theme).
"$build/artgen" --app-icons "$repo/packaging/icons" org.bubblecomb.game
