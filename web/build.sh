#!/usr/bin/env bash
# Builds the page with Debian's emscripten into build-web/web/ (open
# build-web/web/index.html, or serve that folder). Debian's emscripten finds
# its acorn only through NODE_PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build-web
cmake --build build-web -j "${TOLVA_JOBS:-4}"
echo "The page: build-web/web/index.html"
