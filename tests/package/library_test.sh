#!/usr/bin/env bash
# The library as an integrator gets it: installed into a fresh prefix (component Development), found
# by a project of its own with find_package(Tarnwick), linked as Tarnwick::game, and run headless to
# the title screen.
# Usage: library_test.sh BUILD_DIR SOURCE_DIR CXX_COMPILER
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "library test: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" --component Development >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
[ -f "$work/prefix/lib/cmake/Tarnwick/TarnwickConfig.cmake" ] || fail "no TarnwickConfig.cmake installed"
[ -f "$work/prefix/include/tarnwick/shell/AppDelegate.h" ] || fail "the game's headers are not installed"
[ ! -e "$work/prefix/bin/tarnwick" ] || fail "the Development component installed the program"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! cmake -S "$src/tests/package/outside" -B "$work/outside" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"; fail "the outside project does not configure"
fi
cmake --build "$work/outside" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the outside project does not build"; }
# The sanitizer build reports the caches this small host leaves at exit; the test is about linking.
ASAN_OPTIONS=detect_leaks=0 "$work/outside/outside_host" "$build/res" "$work/data" "$work/title.png" \
    >"$work/run.log" 2>&1 || { status=$?; cat "$work/run.log"; fail "outside_host exited with status $status"; }
python3 "$src/scripts/png_has_content.py" "$work/title.png"
echo "library test: a project of its own found Tarnwick, linked Tarnwick::game and drew the title"
