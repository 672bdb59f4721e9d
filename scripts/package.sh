#!/usr/bin/env bash
# Builds the game as Debian builds packages, installs it into a temporary prefix and checks
# the result as a player and a packager would: the installed game runs from / with its
# assets, the menu entry and the metadata pass their validators, the window's class is the
# desktop id; then the .deb (cpack), its contents, lintian, and apt-get installing it.
#   scripts/package.sh            (BUILD_DIR=build-deb by default; the .deb is left there)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
BUILD_DIR=${BUILD_DIR:-build-deb}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
bash scripts/deps.sh package

step() { printf '\n== %s\n' "$*"; }

step "Release build with Debian's hardening flags"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBC_BENCHMARKS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" --target bubblecomb manual_page changelog

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

step "cmake --install into $prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
find "$prefix" -path "$prefix/share/bubblecomb/assets" -prune -o -type f -print | sed "s|^$prefix/||" | sort
du -sh "$prefix/share/bubblecomb/assets"
id=$(basename "$prefix"/share/applications/*.desktop .desktop)

step "The installed game, run from / with nothing pointing at the source tree"
(cd / && env -u BUBBLECOMB_ASSETS SDL_AUDIODRIVER=dummy "$prefix/bin/bubblecomb" --version)
(cd / && env -u BUBBLECOMB_ASSETS SDL_AUDIODRIVER=dummy "$prefix/bin/bubblecomb" --headless --scene MainMenu \
  --frames 30 --data-dir "$work/data" --screenshot "29:$work/menu.png" --dump "$work/menu.json")
python3 scripts/check_picture.py "$work/menu.png" 540 960
python3 - "$work/menu.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
errors = [l["text"] for l in d["log"] if l["error"]]
assert d["scene"] == "MainMenu", d["scene"]
assert not errors, errors
print("dump: scene MainMenu, no errors in the log")
PY

step "Validators"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"

step "The menu entry's Exec line opens a window whose class is the desktop id"
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$id.desktop")
[ "$wm_class" = "$id" ] || { echo "StartupWMClass $wm_class is not the desktop id $id"; exit 1; }
cat >"$work/window.sh" <<'SH'
PATH="$1:$PATH" SDL_AUDIODRIVER=dummy $2 --frames 3600 --data-dir "$3" &
game=$!
win=$(timeout 60 xdotool search --sync --name '^Bubblecomb$' | head -1)
xprop -id "$win" WM_CLASS
kill "$game"
wait "$game" 2>/dev/null || true
SH
got=$(cd / && timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window.sh" "$prefix/bin" "$exec_line" "$work/wdata")
echo "$got"
case "$got" in *"\"$id\", \"$id\""*) ;; *) echo "the window's class is not $id"; exit 1;; esac

step "cpack -G DEB"
(cd "$BUILD_DIR" && rm -f bubblecomb_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/bubblecomb_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}' >"$work/contents"
grep -v '/assets/.*/.' "$work/contents" || true
for f in ./usr/bin/bubblecomb ./usr/share/bubblecomb/assets/sounds/music_menu.ogg \
         "./usr/share/applications/$id.desktop" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/metainfo/$id.metainfo.xml" \
         ./usr/share/man/man6/bubblecomb.6.gz ./usr/share/doc/bubblecomb/copyright; do
  grep -q "^$f\( \|$\)" "$work/contents" || { echo "the package lacks $f"; exit 1; }
done

step "lintian (errors fail; warnings are listed)"
lintian --fail-on error --display-level ">=warning" "$deb"

step "apt-get install the .deb, then the game from /usr/bin"
was_installed=$(dpkg-query -W -f='${Status}' bubblecomb 2>/dev/null | grep -c "install ok installed" || true)
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")" >/dev/null
(cd / && command -v bubblecomb && bubblecomb --version)
(cd / && env -u BUBBLECOMB_ASSETS SDL_AUDIODRIVER=dummy $exec_line --headless --scene MainMenu --frames 30 \
  --data-dir "$work/debdata" --screenshot "29:$work/deb-menu.png")
python3 scripts/check_picture.py "$work/deb-menu.png" 540 960
if [ "$was_installed" = 0 ] && [ -z "${BC_KEEP_DEB:-}" ]; then
  $SUDO apt-get remove -y bubblecomb >/dev/null
fi
echo "package checks passed: $deb"
