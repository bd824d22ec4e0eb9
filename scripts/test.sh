#!/usr/bin/env bash
# Set up, build with the sanitizers and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
. scripts/build-common.sh
# The tree stays formatted with the committed .clang-format.
if command -v clang-format >/dev/null && [ -d .git ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
fi
# Warnings are errors under CI; that build keeps a folder of its own, so switching between a CI run
# and a plain one rebuilds only what changed.
werror=OFF dir=build-test
[ "${CI:-}" = "true" ] && werror=ON dir=build-ci
echo "building and testing in $dir/ with $jobs jobs ($jobs_why)"
tw_configure "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=$werror
# The play command's way first: the program alone must bring the resources a run needs.
tw_build "$dir" --target tarnwick
bash scripts/smoke.sh "$dir"
tw_build "$dir"
cd "$dir"
ctest --output-on-failure -j "$jobs"
