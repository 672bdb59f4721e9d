#!/usr/bin/env bash
# Builds the browser version into build-web/ (bubblecomb.html, .js, .wasm, .data) with
# Debian's emscripten. The libraries are built once from Debian's source packages into a cache
# outside the checkout (scripts/web-libs.sh); nothing is downloaded but Debian packages.
#
#   ./scripts/web.sh           build
#   ./scripts/web.sh --serve   build, then serve it on 127.0.0.1 (port BC_WEB_PORT, default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $a (try --help)" >&2; exit 2 ;;
  esac
done
BUILD_DIR=${BUILD_DIR:-build-web}

started=$(date +%s)
prefix=$(bash scripts/web-libs.sh | tail -1)
[ -f "$prefix/lib/libSDL2.a" ] || { echo "web.sh: the libraries are missing from $prefix" >&2; exit 1; }

# A configure with a different prefix (the cache moved, new library versions) starts afresh.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! grep -qx "BC_WEB_PREFIX:PATH=$prefix" "$BUILD_DIR/CMakeCache.txt"; then
  rm -rf "$BUILD_DIR"
fi
emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DBC_WEB=ON -DBC_WEB_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} > "$BUILD_DIR.configure.log" 2>&1 ||
  { cat "$BUILD_DIR.configure.log" >&2; exit 1; }
rm -f "$BUILD_DIR.configure.log"
cmake --build "$BUILD_DIR" --target bubblecomb

echo "Built $BUILD_DIR/bubblecomb.html in $(($(date +%s) - started)) s:"
total=0
for f in "$BUILD_DIR"/bubblecomb.{html,js,wasm,data} "$BUILD_DIR"/favicon.png; do
  raw=$(stat -c %s "$f")
  packed=$(gzip -9 -c "$f" | wc -c)
  total=$((total + packed))
  printf '  %-16s %8d KB  (%d KB compressed)\n' "$(basename "$f")" $((raw / 1024)) $((packed / 1024))
done
printf '  first load %d KB compressed\n' $((total / 1024))

if [ "$serve" = 1 ]; then
  port=${BC_WEB_PORT:-8080}
  echo "Serving: open http://127.0.0.1:$port/bubblecomb.html (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$BUILD_DIR"
fi
