#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2 and its image, mixer and ttf parts, freetype,
# libpng, zlib, libogg, libvorbis, SQLite) with Debian's emscripten from Debian's own source
# packages, into a cache outside the checkout. The cache is keyed by the compiler's version, the
# versions of the sources and this script, so a second run only prints the prefix.
# Nothing is fetched but Debian packages: emscripten's own network ports are never used.
#
# Prints the install prefix on its last line. BC_WEB_CACHE moves the cache (default
# ~/.cache/bubblecomb/web-libs).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/web-env.sh"

SOURCES=(zlib libpng1.6 freetype libogg libvorbis sqlite3 libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf)
CACHE=${BC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblecomb/web-libs}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "web-libs: $*" >&2; }

# --- Debian packages and a source index ---------------------------------------------------
need=()
for p in emscripten binaryen dpkg-dev python3 ninja-build cmake make; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
updated=0
# Other builds may hold apt's lock for a while: wait for it rather than fail.
APT=($SUDO apt-get -o DPkg::Lock::Timeout=600)
apt_update() { [ "$updated" = 1 ] || { "${APT[@]}" update -qq; updated=1; }; }
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y --no-install-recommends "${need[@]}" >&2
fi

# Source versions; without a deb-src entry the machine knows none, so add one for the same
# Debian archives its deb entries use.
src_versions() { apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -Vru; }
src_version() { src_versions "$1" | head -1; }
if [ -z "$(src_version libsdl2)" ]; then
  say "adding a deb-src entry for the Debian archives in use"
  list=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # Copy each deb822 stanza of the Debian archive as a source stanza (the security archive's
    # mirrors often carry no sources, and the release's own versions are what we want).
    awk 'BEGIN{RS=""; ORS="\n\n"} /debian-archive-keyring|\/debian\/?(\n|$| )/ && !/-security/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$list"
  done
  if [ -s "$list" ]; then
    $SUDO install -m 644 "$list" /etc/apt/sources.list.d/bubblecomb-deb-src.sources
  else
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -v -- -security | sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' > "$list"
    $SUDO install -m 644 "$list" /etc/apt/sources.list.d/bubblecomb-deb-src.list
  fi
  rm -f "$list"
  updated=0
  apt_update
  if [ -z "$(src_version libsdl2)" ]; then
    say "no Debian source packages are reachable (deb-src entry added, still nothing)"
    exit 1
  fi
fi

key_text="$(emcc --version 2>/dev/null | sed -n 1p) $(sha256sum "$0" | cut -c1-16)"
# The newest version of each source that is already here or can be fetched.
mkdir -p "$CACHE/sources"
declare -A VERSION
for s in "${SOURCES[@]}"; do
  for v in $(src_versions "$s"); do
    if [ -f "$CACHE/sources/${s}_${v#*:}.dsc" ] ||
       (cd "$CACHE/sources" && apt-get source --download-only "$s=$v" >/dev/null 2>&1); then
      VERSION[$s]=$v
      break
    fi
  done
  [ -n "${VERSION[$s]:-}" ] || { say "cannot fetch the source package $s"; exit 1; }
  key_text+=" $s=${VERSION[$s]}"
done
key=$(echo "$key_text" | sha256sum | cut -c1-12)
PREFIX="$CACHE/$key/prefix"
if [ -f "$CACHE/$key/done" ]; then
  echo "$PREFIX"
  exit 0
fi

say "building the libraries into $CACHE/$key (once; later runs reuse it)"
started=$(date +%s)
WORK="$CACHE/$key/build"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"
echo "$key_text" > "$CACHE/$key/versions"

# --- sources ---------------------------------------------------------------------------------
for s in "${SOURCES[@]}"; do
  v=${VERSION[$s]}
  (cd "$WORK" && dpkg-source --no-check -x "$CACHE/sources/${s}_${v#*:}.dsc" "$s" >/dev/null)
done

# --- the builds --------------------------------------------------------------------------------
JOBS=2  # four builds run side by side: eight compilers at most
# Built for size (MinSizeRel, -Os) where the page's download matters more than the library's
# speed: SQLite runs a few statements a session, FreeType and SDL_ttf draw a label once. SDL
# (its scaling and copying draw every frame), zlib and libpng (the pictures, while the game
# starts) and Vorbis (the music, while it plays) stay built for speed.
cm() {  # cm SOURCE_DIR BUILD_DIR [cmake options...]; BUILD_TYPE=MinSizeRel builds for size
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" > "$bld.log" 2>&1 || { tail -40 "$bld.log" >&2; return 1; }
  cmake --build "$bld" -j "$JOBS" >> "$bld.log" 2>&1 && cmake --install "$bld" >> "$bld.log" 2>&1 \
    || { tail -40 "$bld.log" >&2; return 1; }
}

build_sdl2() {  # without the parts a page has no use for: force feedback, sensors, power, locale, URLs
  cm "$WORK/libsdl2" "$WORK/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
}

build_zlib() {  # Debian's tarball lacks the Windows resource file its CMake build wants
  (cd "$WORK/zlib" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$PREFIX" > ../b-zlib.log 2>&1 &&
    emmake make -j "$JOBS" libz.a >> ../b-zlib.log 2>&1 && emmake make install >> ../b-zlib.log 2>&1) \
    || { tail -40 "$WORK/b-zlib.log" >&2; return 1; }
}

# What the game's stores never use (they are key-value tables with transactions, WAL and
# integrity checks): the omissions go to the native configure too, so that the parser the
# amalgamation carries is generated without them.
SQLITE_OMIT=(LOAD_EXTENSION DEPRECATED PROGRESS_CALLBACK SHARED_CACHE DECLTYPE UTF16 COMPLETE GET_TABLE
  TCL_VARIABLE AUTHORIZATION EXPLAIN TRACE JSON WINDOWFUNC TRIGGER VIRTUALTABLE ALTERTABLE ANALYZE
  REINDEX AUTOVACUUM INCRBLOB INTROSPECTION_PRAGMAS FOREIGN_KEY BLOB_LITERAL LOCALTIME)
build_sqlite() {  # the amalgamation, made by the native configure, compiled once
  local omit=("${SQLITE_OMIT[@]/#/-DSQLITE_OMIT_}")
  (cd "$WORK/sqlite3" && CPPFLAGS="${omit[*]}" ./configure --disable-tcl > ../b-sqlite.log 2>&1 &&
    make sqlite3.c >> ../b-sqlite.log 2>&1 &&
    emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 "${omit[@]}" -c sqlite3.c -o sqlite3.o &&
    emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/") \
    || { tail -40 "$WORK/b-sqlite.log" >&2; return 1; }
}

mkdir -p "$PREFIX/lib" "$PREFIX/include"
# This emscripten's CMake cannot measure type sizes (the answers come back empty): give wasm32's.
sizes=()
for v in INT16:2 UINT16:2 U_INT16:2 SHORT:2 INT32:4 UINT32:4 U_INT32:4 INT:4 LONG:4 INT64:8 LONG_LONG:8; do
  sizes+=(-DHAVE_${v%%:*}_SIZE=TRUE -D${v%%:*}_SIZE=${v##*:})
done
sdl=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DZLIB_ROOT="$PREFIX")

build_png_freetype() {
  build_zlib
  cm "$WORK/libpng1.6" "$WORK/b-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DSKIP_INSTALL_EXECUTABLES=ON
  trim_freetype
  BUILD_TYPE=MinSizeRel cm "$WORK/freetype" "$WORK/b-freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}
# Only what draws the game's TrueType fonts: the TrueType driver, its tables and the smooth
# renderer, with the auto-hinter (the page's fonts carry no hints). No other font formats,
# compressed fonts, colour or variable fonts, embedded bitmaps, glyph names or CJK hinting.
trim_freetype() {
  local cfg="$WORK/freetype/include/freetype/config"
  sed -i -E '/FT_USE_MODULE/{/autofit_|tt_driver_|psnames_|sfnt_|ft_smooth_renderer_/!d}' "$cfg/ftmodule.h"
  local opt
  for opt in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES \
      FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK \
      FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS \
      TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_GX_VAR_SUPPORT \
      TT_CONFIG_OPTION_BDF AF_CONFIG_OPTION_CJK AF_CONFIG_OPTION_INDIC; do
    grep -q "^#define $opt\b" "$cfg/ftoption.h" || { say "freetype: no $opt to turn off"; return 1; }
    sed -i -E "s/^#define $opt\b.*/\/* $opt: off for the page *\//" "$cfg/ftoption.h"
  done
}
build_vorbis() {
  cm "$WORK/libogg" "$WORK/b-ogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
  cm "$WORK/libvorbis" "$WORK/b-vorbis" -DOGG_ROOT="$PREFIX" -DBUILD_TESTING=OFF
}
build_image() {
  BUILD_TYPE=MinSizeRel cm "$WORK/libsdl2-image" "$WORK/b-image" "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DPNG_LIBRARY="$PREFIX/lib/libpng16.a"
}
build_mixer() {  # WAV for the sounds, Ogg Vorbis for the music
  cm "$WORK/libsdl2-mixer" "$WORK/b-mixer" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
}
build_ttf() {
  BUILD_TYPE=MinSizeRel cm "$WORK/libsdl2-ttf" "$WORK/b-ttf" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# Runs the steps side by side (configure checks are slow and single-threaded); fails if any
# fails, stopping the others.
pids=()
killtree() { local c; for c in $(pgrep -P "$1"); do killtree "$c"; done; kill "$1" 2>/dev/null || true; }
stop_all() { for p in "${pids[@]}"; do killtree "$p"; done; }
trap stop_all EXIT
parallel() {
  pids=()
  local step
  for step in "$@"; do
    ( t=$(date +%s); "$step"; say "$step: $(($(date +%s) - t)) s" ) & pids+=($!)
  done
  local p failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  pids=()
  [ "$failed" = 0 ] || { say "a library failed to build (logs in $WORK)"; exit 1; }
}
parallel build_sdl2 build_png_freetype build_vorbis build_sqlite
parallel build_image build_mixer build_ttf
trap - EXIT

rm -rf "$WORK"
echo "$(($(date +%s) - started))" > "$CACHE/$key/seconds"
touch "$CACHE/$key/done"
say "libraries built in $(cat "$CACHE/$key/seconds") s"
echo "$PREFIX"
