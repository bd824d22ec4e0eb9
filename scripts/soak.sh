#!/usr/bin/env bash
# Soak test: the game plays itself (--autoplay, headless) under the sanitizer build for a set time,
# then is asked to stop (SIGTERM, a clean exit). Reports sanitizer errors, leaks at exit, the
# game's own error lines, what the bot did, and the resident memory over time.
#
#   bash scripts/soak.sh [MINUTES] [extra tarnwick flags...]     (default 30 minutes)
#
# Uses build-test/ (AddressSanitizer + UBSan, built by scripts/test.sh), or CI's build-ci/ when
# only that one is built (CI=true bash scripts/test.sh). Exit status 0 when the run had no
# sanitizer error, no leak, no game error line, and its memory stayed flat.
set -uo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
shift || true
bin=build-test/app/tarnwick
[ -x "$bin" ] || [ ! -x build-ci/app/tarnwick ] || bin=build-ci/app/tarnwick
[ -x "$bin" ] || { echo "soak: $bin is missing; build it with: bash scripts/test.sh" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-soak-XXXXXX")
echo "soak: ${minutes} min, output in $out"

# A small quarantine keeps the resident size close to what the game itself holds.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=64:halt_on_error=1:log_path=$out/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$out/ubsan"
nice -n 10 "$bin" --headless --autoplay --data-dir "$out/data" --log "$out/game.log" "$@" \
    >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
echo "seconds,rss_kb" >"$out/rss.csv"
start=$(date +%s)
end=$((start + minutes * 60))
while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$(($(date +%s) - start)),$rss" >>"$out/rss.csv"
    sleep 10
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
rc=$?

sanitizer=$(cat "$out"/asan* "$out"/ubsan* 2>/dev/null | grep -cE "ERROR: AddressSanitizer|runtime error:")
leaks=$(cat "$out"/asan* 2>/dev/null | grep -cE "ERROR: LeakSanitizer")
gameErrors=$(grep -c "Error" "$out/game.log" 2>/dev/null)
# Memory: the median of the second quarter against the median of the last quarter of the samples
# (the first quarter is the warm-up: caches and the sanitizer's quarantine filling).
samples=$(($(wc -l <"$out/rss.csv") - 1))
q=$((samples / 4))
median() { # median of samples FROM..TO-1 (counting from 0)
    tail -n +2 "$out/rss.csv" | sed -n "$(($1 + 1)),$2p" | cut -d, -f2 | sort -n |
        awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : 0}'
}
early=$(median "$q" $((2 * q)))
late=$(median $((samples - q)) "$samples")
peak=$(tail -n +2 "$out/rss.csv" | cut -d, -f2 | sort -n | tail -1)
growth=0
[ "${early:-0}" -gt 0 ] && growth=$(((late - early) * 100 / early))

echo "soak: exit status $rc after $(($(date +%s) - start)) s"
grep -h "^autoplay:" "$out/game.log" "$out/stderr.txt" 2>/dev/null | tail -1
echo "soak: sanitizer errors: $sanitizer"
echo "soak: leaks at exit: $leaks"
echo "soak: game error lines: $gameErrors"
echo "soak: resident memory: ${early:-0} kB (second quarter) -> ${late:-0} kB (last quarter), ${growth}%; peak ${peak:-0} kB; $samples samples in $out/rss.csv"
ok=0
[ "$rc" -eq 0 ] && [ "$sanitizer" -eq 0 ] && [ "$leaks" -eq 0 ] && [ "$gameErrors" -eq 0 ] && [ "$growth" -le 10 ] || ok=1
[ "$ok" -eq 0 ] && echo "soak: PASS" || echo "soak: FAIL (see $out)"
exit "$ok"
