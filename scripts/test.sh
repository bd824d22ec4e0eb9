#!/usr/bin/env bash
# Set up, build with the sanitizers and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The tree stays formatted with the committed .clang-format.
if command -v clang-format >/dev/null && [ -d .git ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
fi
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=$werror
cmake --build build-test
cd build-test
ctest --output-on-failure -j "$(nproc)"
