#!/usr/bin/env bash
# Builds the web version and its test page (as scripts/web.sh --build-only --test-page) and plays it in headless Chromium against
# the desktop build's pictures: node web/test/browser_test.mjs. Pictures and the page's console go
# to build-web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only --test-page
out=build-web/browser-test
rm -rf "$out"
# TW_NATIVE_BUILD names the desktop build to compare with (build/ by default); a sanitizer build's
# leak report at exit is not this test's business.
native=${TW_NATIVE_BUILD:-build}
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} node web/test/browser_test.mjs build-web/web/test-page "$native/app/tarnwick" "$out"
