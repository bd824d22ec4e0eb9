#!/usr/bin/env bash
# The back key's question in a real window under a virtual X server: the replayed back key asks
# "Quit Tarnwick?" in SDL's message box; Escape answers no and the game runs on, Return answers yes
# at the second back key and the run ends with status 0.
# Usage: quit_question.sh [EMULATOR...] TARNWICK  (run through xvfb-run by CTest)
set -euo pipefail
game=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf '300 back\n420 back\n' > back.txt

# The message box is the one window named "Tarnwick" without a window class. Both waits last as
# long as the game runs (a loaded machine reaches frame 300 late; CTest's time-out bounds them), and
# end when it exits without the box.
findbox() {
    while kill -0 "$pid" 2>/dev/null; do
        b=$(xwininfo -root -tree | awk '/"Tarnwick": \(\)/ {print $1; exit}')
        if [ -n "$b" ]; then echo "$b"; return 0; fi
        sleep 0.05
    done
    return 1
}
waitgone() {
    while kill -0 "$pid" 2>/dev/null; do
        xwininfo -root -tree | grep -q "\"Tarnwick\": ()" || return 0
        sleep 0.05
    done
    return 1
}

# Window runs of the sanitizer build report the caches left at exit; this test is about the question.
ASAN_OPTIONS=detect_leaks=0 "${game[@]}" --replay back.txt --frames 600 --size 320x480 --data-dir data \
    --screenshot-at 360:after-no.png --log run.log 2>/dev/null &
pid=$!
box=$(findbox) || { echo "no question after the first back key"; kill "$pid"; exit 1; }
xdotool key --window "$box" Escape
waitgone || { echo "the question stayed after no"; kill "$pid"; exit 1; }
box=$(findbox) || { echo "no question after the second back key"; kill "$pid"; exit 1; }
xdotool key --window "$box" Return
status=0
wait "$pid" || status=$?

fail=0
[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
grep -q "GoogleExitGame: Quit Tarnwick? no" run.log || { echo "no answer logged"; fail=1; }
grep -q "GoogleExitGame: Quit Tarnwick? yes" run.log || { echo "yes answer not logged"; fail=1; }
[ -s after-no.png ] || { echo "the game did not run on after no (frame 360 missing)"; fail=1; }
[ "$(grep -c 'GoogleExitGame: closing' run.log)" -eq 1 ] || { echo "closing not logged once"; fail=1; }
[ "$fail" -eq 0 ] && echo "quit question: no keeps the game, yes ends it"
exit "$fail"
