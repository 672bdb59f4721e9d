#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$(nproc)" --timeout 300
