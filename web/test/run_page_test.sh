#!/usr/bin/env bash
# The page's test as ctest runs it (tests/CMakeLists.txt): builds the page
# into PAGE_BUILD, installs the test's npm packages when package-lock.json
# changed since they were installed, and drives the page in headless
# chromium against the native programs in NATIVE_BUILD.
set -euo pipefail
page_build=$1
native_build=$2
here=$(cd "$(dirname "$0")" && pwd)
"$here/../build.sh" "$page_build"
cd "$here"
stamp=node_modules/.tolva-package-lock
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
TOLVA_WEB_PAGE="$page_build/web" TOLVA_BUILD="$native_build" node --test page.test.mjs
