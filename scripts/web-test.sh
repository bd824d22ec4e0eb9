#!/usr/bin/env bash
# Builds the web version and its test page (as scripts/web.sh --build-only --test-page) and plays it in headless Chromium against
# the desktop build's pictures: node web/test/browser_test.mjs. Pictures and the page's console go
# to build-web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only --test-page
out=build-web/browser-test
rm -rf "$out"
node web/test/browser_test.mjs build-web/web/test-page build/app/tarnwick "$out"
