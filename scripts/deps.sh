#!/usr/bin/env bash
# Installs the Debian packages Bubblecomb needs to build, run and test (Debian 12);
# with the argument `package`, also what scripts/package.sh needs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev libpng-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri x11-apps
  libvorbis-dev
  clang libclang-rt-14-dev
)
# `scripts/deps.sh package`: also the tools that build and check the .deb and the metadata.
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev lintian desktop-file-utils appstream python3 x11-utils xdotool)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
