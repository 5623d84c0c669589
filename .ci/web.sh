#!/usr/bin/env bash
# The browser page: installs what it needs (Debian's emscripten, chromium
# and firefox-esr; puppeteer-core from npm, pinned by
# web/test/package-lock.json), builds the page with the README's command,
# builds the native binary to compare against, and runs the browser tests
# in headless Chromium, and some of them in headless Firefox.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make emscripten chromium firefox-esr)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
source .ci/install.sh
need --with-recommends "${packages[@]}"

echo "== puppeteer-core from the lock file"
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)

echo "== the page"
# The README's build command:
emcmake cmake -S . -B build-web && cmake --build build-web

echo "== the native binary, to compare with"
cmake -S . -B build-web-native -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web-native -j8 --target merivane

echo "== the page in headless Chromium and Firefox"
node web/test/page_test.mjs build-web/web/index.html build-web-native/merivane build-web/web \
  /usr/bin/firefox-esr
