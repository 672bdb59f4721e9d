#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and starts the game in a window.
# Arguments are passed to the game (see ./build/bubblecomb --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bubblecomb" "$@"
