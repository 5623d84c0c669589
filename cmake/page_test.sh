#!/usr/bin/env bash
# The page's tests, for ctest: builds the page with Emscripten, by the
# commands of doc/platforms.md, into PAGE_BUILD and runs
# web/test/page_test.mjs in headless Chromium, and in Firefox where it is
# installed, against the native MERIVANE.  Ends with status 77, which
# ctest reports as a skip, when a tool it needs is not installed.
#
#   cmake/page_test.sh SOURCE_DIR PAGE_BUILD MERIVANE
set -euo pipefail
source_dir=$1
page_build=$2
merivane=$3
skip() {
  echo "skipped: no $1"
  exit 77
}
command -v emcmake >/dev/null || skip "emcmake (Debian: emscripten)"
command -v node >/dev/null || skip "node (Debian: nodejs)"
# page_test.mjs starts Debian's Chromium by this path.
[ -x /usr/bin/chromium ] || skip "/usr/bin/chromium (Debian: chromium)"
[ -d "$source_dir/web/test/node_modules/puppeteer-core" ] ||
  skip "puppeteer-core in web/test/node_modules (Debian: npm; then npm ci in web/test)"

emcmake cmake -S "$source_dir" -B "$page_build" >"$page_build.log" 2>&1 || { cat "$page_build.log"; exit 1; }
cmake --build "$page_build" -j"$(nproc)" >>"$page_build.log" 2>&1 || { cat "$page_build.log"; exit 1; }
rm -f "$page_build.log"
firefox=$(command -v firefox-esr || command -v firefox || true)
[ -n "$firefox" ] || echo "no Firefox (Debian: firefox-esr): Chromium alone"
exec node "$source_dir/web/test/page_test.mjs" "$page_build/web/index.html" "$merivane" \
  "$page_build/web" ${firefox:+"$firefox"}
