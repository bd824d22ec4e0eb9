#!/usr/bin/env bash
# Builds the game for the browser and serves it on 127.0.0.1, printing the address.
#   bash scripts/web.sh [--build-only] [--test-page] [--port N]
# Installs what it needs (the desktop build's packages, emscripten, autotools, Chromium), builds the
# libraries with emscripten once into a cache folder (see scripts/web-deps.sh), makes the resources
# with the desktop build in build/, and the page in build-web/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=
targets=tarnwick_web
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) build_only=1 ;;
    --test-page) targets="tarnwick_web tarnwick_web_test" ;; # also the browser test's page
    --port) port="$2"; shift ;;
    *) echo "usage: bash scripts/web.sh [--build-only] [--test-page] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

# Once both builds are set up (and the libraries built), a serve skips the package checks and the
# configure steps: Ninja brings the builds up to date by itself, configuring again when a
# CMakeLists.txt changed, so an unchanged tree is served at once.
. scripts/web-deps.sh --env-only
# The desktop build that brings the resources (and the game the browser test compares with):
# build/ unless TW_NATIVE_BUILD names one already made (CI passes its own, saving a third build).
native=${TW_NATIVE_BUILD:-build}
if [ -f "$native/build.ninja" ] && [ -f build-web/build.ninja ] && ls "$web_prefix"/.built-libplist-* >/dev/null 2>&1; then
    echo "the builds are set up: bringing them up to date"
else
    bash scripts/deps.sh
    . scripts/web-deps.sh
    [ "$native" = build ] && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
nice -n 10 cmake --build "$native" -j "$jobs" --target tarnwick_resources tarnwick
# The page's build is configured once the desktop build's resources it packs are there.
if [ ! -f build-web/build.ninja ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF \
        -DTARNWICK_BENCH=OFF -DTARNWICK_WEB_PREFIX="$web_prefix" -DTW_WEB_RES_DIR="$PWD/$native/res" >/dev/null
fi
# shellcheck disable=SC2086
nice -n 10 cmake --build build-web -j "$jobs" --target $targets
page=build-web/web
sizes=$(du -bc "$page"/index.* | tail -1 | awk '{printf "%.1f", $1/1048576}')
echo "the page: $page/index.html ($sizes MiB with its script, code and resources)"
[ -n "$build_only" ] && exit 0
exec python3 web/serve.py "$page" --port "$port"
