#!/usr/bin/env bash
# The browser page's tools and its build: installs what the page's test
# needs (Debian's emscripten, chromium and firefox-esr; puppeteer-core from
# npm, pinned by web/test/package-lock.json) and builds the page with the
# command of doc/platforms.md.  The test itself is ctest's `page`
# (cmake/page_test.sh), which the README's test command runs on this build
# (.ci/run names build-web as its page's folder).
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
step ""
