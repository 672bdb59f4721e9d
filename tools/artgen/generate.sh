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
# The browser app's icons for its manifest.
"$build/artgen" --web-icons "$repo/web/icons"
# cairo writes every PNG as RGBA with plain deflate: pngpack re-encodes them a fifth smaller
# (opaque ones without alpha), keeping each only if it decodes to the very same pixels.
if command -v zopflipng >/dev/null; then
    python3 "$repo/tools/pngpack/pngpack.py" "$out" "$repo"/packaging/icons/*/apps "$repo/web/icons" | tail -1
else
    echo "generate.sh: zopflipng missing (apt-get install zopfli): the PNGs stay unpacked" >&2
fi
