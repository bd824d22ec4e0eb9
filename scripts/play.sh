#!/usr/bin/env bash
# Set up, build and open the game window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarnwick
exec ./build/app/tarnwick "$@"
