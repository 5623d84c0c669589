#!/usr/bin/env bash
# The browser page: installs what it needs (Debian's emscripten, chromium
# and firefox-esr; puppeteer-core from npm, pinned by
# web/test/package-lock.json), builds the page with the command of
# doc/platforms.md, and runs the browser tests in headless Chromium, and
# some of them in headless Firefox, against the native program.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make emscripten chromium firefox-esr)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
source .ci/install.sh
need --with-recommends "${packages[@]}"

step "puppeteer-core from the lock file"
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)

step "the page, by doc/platforms.md"
run_doc_block doc/platforms.md web

step "the page in headless Chromium and Firefox"
native=$(native_program)
echo "the native program, to compare with: $native"
node web/test/page_test.mjs build-web/web/index.html "$native" build-web/web \
  "$(command -v firefox-esr)"
step ""
