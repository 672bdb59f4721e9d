#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten and lays it out as a site to serve in
# build-web/site/ (hashed names, .br and .gz copies, the manifest and the service worker). The
# libraries are built once from Debian's source packages into a cache outside the checkout
# (scripts/web-libs.sh); nothing is downloaded but Debian packages.
#
#   ./scripts/web.sh           build
#   ./scripts/web.sh --serve   build, then serve it on 127.0.0.1 (port BC_WEB_PORT, default 8080)
#                              compressed and with cache headers (scripts/web-serve.py)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $a (try --help)" >&2; exit 2 ;;
  esac
done
BUILD_DIR=${BUILD_DIR:-build-web}

started=$(date +%s)
prefix=$(bash scripts/web-libs.sh | tail -1)
# fonttools makes the page's smaller fonts (without it the full fonts are packed), oggenc its
# Ogg effects, zopflipng the backdrops without their noise, brotli the .br copies.
need=()
command -v pyftsubset >/dev/null || need+=(fonttools)
command -v oggenc >/dev/null || need+=(vorbis-tools)
command -v brotli >/dev/null || need+=(brotli)
command -v zopflipng >/dev/null || need+=(zopfli)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${need[@]}" >&2 ||
    { $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${need[@]}" >&2; }
fi
[ -f "$prefix/lib/libSDL2.a" ] || { echo "web.sh: the libraries are missing from $prefix" >&2; exit 1; }

# A configure with a different prefix (the cache moved, new library versions) starts afresh.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! grep -qx "BC_WEB_PREFIX:PATH=$prefix" "$BUILD_DIR/CMakeCache.txt"; then
  rm -rf "$BUILD_DIR"
fi
emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DBC_WEB=ON -DBC_WEB_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} > "$BUILD_DIR.configure.log" 2>&1 ||
  { cat "$BUILD_DIR.configure.log" >&2; exit 1; }
rm -f "$BUILD_DIR.configure.log"
cmake --build "$BUILD_DIR" --target bubblecomb_site

site="$BUILD_DIR/site"
echo "Built $site in $(($(date +%s) - started)) s (KB: raw, gzip, brotli):"
raw=0; gz=0; br=0
for f in "$site"/*; do
  case "$f" in *.br|*.gz|*/index.html|*.[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f].html) continue ;; esac
  r=$(stat -c %s "$f"); g=$r; b=$r
  [ -f "$f.gz" ] && g=$(stat -c %s "$f.gz")
  [ -f "$f.br" ] && b=$(stat -c %s "$f.br")
  case "$f" in *icon-512*|*maskable-512*) ;; *) raw=$((raw + r)); gz=$((gz + g)); br=$((br + b)) ;; esac
  printf '  %-40s %6d %6d %6d\n' "$(basename "$f")" $((r / 1024)) $((g / 1024)) $((b / 1024))
done
printf '  %-40s %6d %6d %6d\n' "all the game loads" $((raw / 1024)) $((gz / 1024)) $((br / 1024))

if [ "$serve" = 1 ]; then
  port=${BC_WEB_PORT:-8080}
  echo "Serving: open http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 scripts/web-serve.py "$site" --port "$port" --bind 127.0.0.1
fi
