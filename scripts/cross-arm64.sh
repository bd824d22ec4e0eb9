#!/usr/bin/env bash
# Builds the game, the tools and the tests for 64-bit ARM Linux (build-arm64/) and runs the tests
# under qemu-user, headless. Installs what it needs: the cross compilers, qemu-user and the arm64
# development packages (multiarch). The packaged resources come from the native build in build/
# (or in $TW_NATIVE_BUILD).
#
#   bash scripts/cross-arm64.sh              # build, then every test
#   bash scripts/cross-arm64.sh --ci         # build, then CI's share of the tests (see below)
#   bash scripts/cross-arm64.sh --build-only
#   bash scripts/cross-arm64.sh --check      # exit 0 when the cross packages are installed, else 1
set -euo pipefail
cd "$(dirname "$0")/.."

mode=all
case "${1:-}" in
"") ;;
--ci) mode=ci ;;
--build-only) mode=build ;;
--check) mode=check ;;
*) echo "usage: $0 [--ci|--build-only|--check]" >&2; exit 2 ;;
esac

tools=(g++-aarch64-linux-gnu qemu-user)
# libjack-jackd2-dev beside the mixer: without it the mixer's fluidsynth dependency does not resolve.
arm64=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libjack-jackd2-dev libsdl2-ttf-dev libplist-dev
       libjsoncpp-dev libcurl4-openssl-dev zlib1g-dev libjpeg-dev libfreetype-dev libgtest-dev libgmock-dev
       libcairo2-dev)
missing=()
for p in "${tools[@]}" "${arm64[@]/%/:arm64}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$mode" = check ]; then
    [ ${#missing[@]} -eq 0 ]
    exit
fi

bash scripts/deps.sh
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo_cmd[@]}" dpkg --add-architecture arm64
    "${sudo_cmd[@]}" apt-get update -qq
    # Multiarch keeps both architectures of a library at one version: this may upgrade amd64 ones.
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The pictures, sounds and levels: made once by the native tools, in the play command's build or the
# one TW_NATIVE_BUILD names (CI passes its own), whose game also draws the frames the arm64 one is
# compared with.
native=${TW_NATIVE_BUILD:-build}
[ "$native" = build ] && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j "$jobs" --target tarnwick_resources tarnwick

cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTARNWICK_BENCH=OFF \
    -DTARNWICK_RESOURCES_FROM="$PWD/$native" >/dev/null
# CI's share needs the game and the test programs of the labels it runs, not every tool and test.
ci_targets=(tarnwick minimal_host test_app test_engine test_backend test_data test_board test_host test_widgets test_assets
            test_shell test_screens)
if [ "$mode" = ci ]; then
    cmake --build build-arm64 -j "$jobs" --target "${ci_targets[@]}"
else
    cmake --build build-arm64 -j "$jobs"
fi
[ "$mode" = build ] && exit 0

# The arm64 game itself, headless under qemu: the title screen after 300 frames, then the title and
# a board drawn by both builds and compared as the goldens are.
bash scripts/smoke.sh build-arm64 qemu-aarch64
shots=build-arm64/compare
rm -rf "$shots" && mkdir -p "$shots"
for run in "title --frames 300" "board --level 2 --frames 200" "title-zh --lang zh --frames 300"; do
    set -- $run
    name=$1 && shift
    ASAN_OPTIONS=detect_leaks=0 "$native/app/tarnwick" --headless --data-dir "$shots/x86-64-$name-data" --screenshot "$shots/x86-64-$name.png" "$@" >/dev/null
    qemu-aarch64 build-arm64/app/tarnwick --headless --data-dir "$shots/arm64-$name-data" \
        --screenshot "$shots/arm64-$name.png" "$@" >/dev/null
    python3 scripts/png_compare.py "$shots/arm64-$name.png" "$shots/x86-64-$name.png"
done

# CI's share (--ci): the test programs of the code ARM changes most (the drawing loops, pictures and
# text, the save and its writer thread, the HTTP and picture workers, the board's rules and solver,
# the widgets, the start-up), the screens' goldens in English and the minimal host; the rest (layouts
# at every screen size, the editor, the menus' and levels' flows) is the same code on either CPU and
# runs without --ci.
cd build-arm64
start=$(date +%s)
if [ "$mode" = ci ]; then
    ctest --output-on-failure -j "$jobs" -L '^(engine|backend|data|board|host|widgets|assets|shell)$'
    ctest --output-on-failure -j "$jobs" -R '^(Languages/ScreenGallery\..*/en|MinimalHostTest\..*)$'
else
    ctest --output-on-failure -j "$jobs"
fi
echo "arm64 tests under qemu: $(($(date +%s) - start)) s"
