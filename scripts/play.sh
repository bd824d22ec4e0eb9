#!/usr/bin/env bash
# Set up, build and open the game window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
. scripts/build-common.sh
echo "building the game in build/ with $jobs jobs ($jobs_why)"
tw_configure build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
tw_build build --target tarnwick
exec ./build/app/tarnwick "$@"
