#!/usr/bin/env bash
# Builds the page with Debian's emscripten into BUILD_DIR/web/ (default
# build-web; open build-web/web/index.html, or serve that folder). Debian's
# emscripten finds its acorn only through NODE_PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
[ -f "$build_dir/CMakeCache.txt" ] || emcmake cmake -S . -B "$build_dir"
cmake --build "$build_dir" -j "${TOLVA_JOBS:-4}"
echo "The page: $build_dir/web/index.html"
