#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a bounded time, starting
# from its seed corpus in fuzz/corpus/<name>/ (the seeds are copied; the tree is not changed).
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 15 seconds each, every target)
#
# A crash stops with its input saved as build-fuzz/findings/<target>/crash-*; reproduce it with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/findings/<target>/crash-...
# Exit status 0 when no target found anything; 2 when clang is missing.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scrambler jsondic level save config plist fnt image time replay)
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (bash scripts/deps.sh installs it)" >&2; exit 2; }
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
# The picture decoders are instrumented too where scripts/fuzz-deps.sh built them (FUZZ_DECODERS=build
# builds them first): otherwise the pictures' target sees only the game's checks before decoding.
decoders="${TARNWICK_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-fuzz}/prefix"
if [ "${FUZZ_DECODERS:-}" = build ] && ! FUZZ_BUILD_JOBS="$jobs" bash scripts/fuzz-deps.sh >/dev/null; then
    echo "fuzz: the instrumented decoders could not be built (the lines above say why)"
fi
if [ -f "$decoders/.built-libsdl2-image-1" ]; then
    echo "fuzz: the pictures' target links the instrumented decoders in $decoders"
else
    echo "fuzz: the pictures' target links the system's decoders, uninstrumented (bash scripts/fuzz-deps.sh builds instrumented ones)"
    decoders=
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTARNWICK_FUZZ=ON -DTARNWICK_FUZZ_DECODERS="$decoders" >/dev/null || exit 1
cmake --build build-fuzz -j "$jobs" $(printf -- '--target fuzz_%s ' "${targets[@]}") || exit 1

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
failed=()
for t in "${targets[@]}"; do
    work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-fuzz-$t-XXXXXX")
    cp fuzz/corpus/"$t"/* "$work"/ 2>/dev/null
    mkdir -p "build-fuzz/findings/$t"
    if build-fuzz/fuzz/fuzz_"$t" "$work" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t/" \
        >"build-fuzz/findings/$t/log.txt" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$t/log.txt" | grep -o '[0-9]*$')
        echo "fuzz: $t: ${runs:-?} runs in ${seconds} s, nothing found"
    else
        echo "fuzz: $t: FOUND a fault; see build-fuzz/findings/$t/log.txt"
        grep -E "ERROR|runtime error|SUMMARY" "build-fuzz/findings/$t/log.txt" | head -5
        failed+=("$t")
    fi
    rm -rf "$work"
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in: ${failed[*]}"; exit 1; }
