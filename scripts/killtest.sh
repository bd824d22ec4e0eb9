#!/usr/bin/env bash
# Kill test: kills a saving game with SIGKILL at random moments, many times, and checks after each
# kill that the save on disk is whole and holds either the last state the game announced or the
# one after it, and that the next start leaves no temporary file.
#
#   bash scripts/killtest.sh [KILLS] [GAME_KILLS] [BUILD_DIR]    (defaults: 1000, 50, build-test)
#
# Each case is one function that runs its kills and adds what it lost to `lost`:
#   saverKills N  kills tarnwick_savekill, which saves through the game's own save cycle without
#                 pause and announces each value once its write is on disk;
#   gameKills N   kills the game itself (headless --autoplay, which saves on purchases, item use and
#                 wins) and checks that its save is whole.
# Exit status 0 when no save was lost.
# KILLS runs kill tarnwick_savekill, which saves through the game's own save cycle without pause;
# GAME_KILLS runs kill the game itself (headless --autoplay, which saves on purchases, item use and
# wins) and check that its save is whole. Exit status 0 when no save was lost.
#
#   bash scripts/killtest.sh --win [BUILD_DIR]
#
# kills the game under --autoplay at 30 frames spread from level 2's last pair to its results panel
# (each frame exact: the run is stopped there by a screenshot into a pipe) and checks every time that
# the win (its stars, level 3 open) is in data.json.
set -uo pipefail
cd "$(dirname "$0")/.."

# The win kill case: the outcome of a level is on disk from the frame it is decided.
winKills() {
    local build="${1:-build-test}" level=2 kills=30
    local game="$build/app/tarnwick" saver="$build/tools/savekill/tarnwick_savekill"
    [ -x "$saver" ] && [ -x "$game" ] || { echo "killtest: build $saver and $game first" >&2; return 2; }
    local out
    out=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-winkill-XXXXXX")
    export ASAN_OPTIONS="detect_leaks=0"
    # One whole run tells the frames: the bot logs the last pair and the results panel of each win.
    "$game" --headless --autoplay --frames 4000 --data-dir "$out/first" --log "$out/first.log" >/dev/null 2>&1
    local from to
    from=$(sed -n "s/^autoplay: frame \([0-9]*\): the last pair of level $level\$/\1/p" "$out/first.log" | head -1)
    to=$(sed -n "s/^autoplay: frame \([0-9]*\): the results panel of level $level\$/\1/p" "$out/first.log" | head -1)
    [ -n "$from" ] && [ -n "$to" ] && [ "$to" -gt "$from" ] ||
        { echo "killtest: the first run did not win level $level (see $out)" >&2; return 1; }
    local lost=0 i frame got
    for ((i = 0; i < kills; i++)); do
        frame=$((from + (to - from) * i / (kills - 1)))
        rm -rf "$out/game" "$out/stop.png"
        mkfifo "$out/stop.png"
        "$game" --headless --autoplay --data-dir "$out/game" --screenshot-at "$frame:$out/stop.png" \
            >/dev/null 2>&1 &
        local pid=$!
        # Opening the pipe waits for the game to reach the frame; the kill follows at once.
        timeout 300 bash -c 'exec 3<"$1"; kill -KILL "$2"' _ "$out/stop.png" "$pid"
        kill -KILL "$pid" 2>/dev/null
        { wait "$pid"; } 2>/dev/null
        got=$("$saver" stars "$out/game" "$level")
        if [ "${got%% *}" -lt 1 ] 2>/dev/null || [ "${got##* }" != 1 ]; then
            echo "killtest: killed at frame $frame (last pair $from, panel $to): level $level holds '$got'"
            lost=$((lost + 1))
            cp -r "$out/game" "$out/lost-$frame"
        fi
    done
    echo "killtest: $kills kills from level $level's last pair (frame $from) to its results panel ($to): $lost wins lost"
    [ "$lost" -eq 0 ] && echo "killtest: PASS" || echo "killtest: FAIL (see $out)"
    [ "$lost" -eq 0 ]
}
if [ "${1:-}" = "--win" ]; then
    winKills "${2:-build-test}"
    exit
fi

kills="${1:-1000}"
gameKillCount="${2:-50}"
build="${3:-build-test}"
saver="$build/tools/savekill/tarnwick_savekill"
game="$build/app/tarnwick"
[ -x "$saver" ] && [ -x "$game" ] || { echo "killtest: build $saver and $game first" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-kill-XXXXXX")
export ASAN_OPTIONS="detect_leaks=0" # a killed process has no exit to check
lost=0

# Random delay in seconds between $1 and $2 milliseconds.
delay() { awk -v a="$1" -v b="$2" -v r="$RANDOM$RANDOM" 'BEGIN {srand(r); printf "%.3f", (a + rand() * (b - a)) / 1000}'; }

# Starts "$@" in the background, kills it with SIGKILL after a delay of $1 to $2 ms, and waits.
killAfter() {
    local from=$1 to=$2
    shift 2
    "$@" &
    local pid=$!
    sleep "$(delay "$from" "$to")"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

saverKills() {
    local n=$1 caseLost=0 before now said i
    mkdir -p "$out/saver"
    before=$("$saver" check "$out/saver") || { echo "killtest: the first check failed" >&2; exit 1; }
    for ((i = 1; i <= n; i++)); do
        killAfter 30 300 sh -c "exec \"\$0\" save \"\$1\" >\"\$2\" 2>/dev/null" "$saver" "$out/saver" "$out/said.txt"
        said=$(grep -E '^[0-9]+$' "$out/said.txt" | tail -1)
        [ -n "$said" ] || said=$before
        now=$("$saver" check "$out/saver")
        if [ "$now" != "$said" ] && [ "$now" != "$((said + 1))" ]; then
            echo "killtest: kill $i: the save holds '$now', expected $said or $((said + 1))"
            caseLost=$((caseLost + 1))
            cp -r "$out/saver" "$out/lost-$i"
        fi
        [ "$now" -eq "$now" ] 2>/dev/null && before=$now
    done
    local bad
    bad=$(find "$out/saver" -name '*.bad*' -o -name '*.external*' | wc -l)
    [ "$bad" -eq 0 ] || { echo "killtest: $bad save(s) were set aside"; caseLost=$((caseLost + bad)); }
    echo "killtest: $n kills of the saver ($before saves made): $caseLost lost"
    lost=$((lost + caseLost))
}

gameKills() {
    local n=$1 caseLost=0 i
    for ((i = 1; i <= n; i++)); do
        killAfter 1500 6000 nice "$game" --headless --autoplay --data-dir "$out/game" \
            --clock $((1700000000 + i * 1000)) >/dev/null 2>&1
        if ! "$saver" check "$out/game" >/dev/null; then
            echo "killtest: game kill $i: the save is not whole"
            caseLost=$((caseLost + 1))
            cp -r "$out/game" "$out/game-lost-$i"
            rm -f "$out"/game/data.json*
        fi
    done
    [ -f "$out/game/data.json" ] && echo "killtest: the game's save after $n kills: $("$saver" check "$out/game") coins"
    echo "killtest: $n kills of the game: $caseLost lost"
    lost=$((lost + caseLost))
}

saverKills "$kills"
gameKills "$gameKillCount"
[ "$lost" -eq 0 ] && echo "killtest: PASS" || echo "killtest: FAIL (see $out)"
[ "$lost" -eq 0 ] && rm -rf "$out"
[ "$lost" -eq 0 ]
