#!/usr/bin/env bash
# Records the designer's session in a real window under Xvfb, driven by the mouse and keys
# (xdotool), then replays the recording headless and checks that it writes the same file.
# Usage: scripts/designer-window.sh [BUILD_DIR] [RECORDING]  (RECORDING: where to keep the taps;
# tests/editor/data/designer-window.txt is one such run, replayed by scripts/designer-session.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
out=${2:-$work/window.txt}
trap 'rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ] || [ -z "${TW_IN_XVFB:-}" ]; then
    TW_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 800x1000x24" bash "$0" "$build" "$out"
fi
"$build/app/tarnwick" --editor --levels "$work/window.json" --record "$out" --size 640x960 --lang en \
    --data-dir "$work/data" >"$work/game.log" 2>&1 &
pid=$!
for _ in $(seq 50); do w=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true); [ -n "$w" ] && break; sleep 0.2; done
[ -n "${w:-}" ] || { echo "designer-window: no window" >&2; kill "$pid"; exit 1; }
sleep 1
# Design points (y up) into window pixels.
t() { xdotool mousemove --window "$w" "$1" $((960 - $2)) click 1; sleep "${3:-0.6}"; }
k() { xdotool mousemove --window "$w" 320 480 key --window "$w" "$1"; sleep 0.4; }
drag() {
    xdotool mousemove --window "$w" "$1" $((960 - $2)) mousedown 1; sleep 0.2
    xdotool mousemove --window "$w" "$3" $((960 - $4)); sleep 0.2
    xdotool mousemove --window "$w" "$5" $((960 - $6)); sleep 0.2
    xdotool mouseup 1; sleep 0.5
}
stars() { t 420 65; t 420 40; t 420 40; t 420 15; t 420 15; t 420 15; }
playSaveBack() {
    t 531 40 3; xdotool key --window "$w" Escape; sleep 1.5        # play-test, back
    t 320 113 2; t 420 210 1.5; xdotool key --window "$w" Escape; sleep 1.5  # save, OK, list
}
t 64 755 1.5; k 2; t 96 810; t 160 810; k 3; drag 96 746 160 746 224 746
t 288 746; k ctrl+z; k ctrl+shift+z; stars; playSaveBack
t 192 755 1.5; k 4; drag 96 810 160 810 224 810; t 288 810; stars; playSaveBack
t 320 755 1.5; k 5; t 96 810; t 96 746; k 6; t 160 810; t 160 746; stars; playSaveBack
# Arrange: level 2 duplicated, level 4 moved up and down again, then deleted; Done.
t 72 108; t 192 755; t 72 40 1; t 448 755; t 444 40 1; t 568 40 1; t 196 40 1; t 238 432 1; t 72 108 1
sleep 0.5
kill "$pid"; wait "$pid" 2>/dev/null || true
# The replay is given its own files: the recording keeps no path of this run.
sed -i -E '/^flags /s/ --(levels|data-dir) [^ ]+//g' "$out"
"$build/app/tarnwick" --headless --levels "$work/replayed.json" --replay "$out" --data-dir "$work/data2" >/dev/null 2>&1
cmp -s "$work/window.json" "$work/replayed.json" || { echo "designer-window: the replay wrote another file" >&2; exit 1; }
echo "designer-window: $(grep -c began "$out") touches, $(grep -c ' key ' "$out") keys, $(grep -c ' back' "$out") back keys; the headless replay wrote the same file"
