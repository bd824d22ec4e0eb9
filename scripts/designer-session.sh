#!/usr/bin/env bash
# A designer's session with the level editor, replayed from committed recordings and checked:
#  1. from an empty file: three levels made (pairs, star times, an undo and a redo), each played in
#     place and left by the back key, saved; then arranged on the list (duplicate, move up, move
#     down, delete). The file must hold exactly those three levels, and a second replay must write
#     the same bytes.
#  2. the file packed into game.json and played by the game itself: level 1 is won by its own pairs,
#     without the new-player guide.
#  3. on a copy of the shipped levels: one level edited and saved; the diff touches only its lines.
#  4. the same kind of session recorded in an Xvfb window by the mouse and keys, replayed headless:
#     the levels it made and arranged.
# Usage: scripts/designer-session.sh [BUILD_DIR] (default build/, made by scripts/play.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/app/tarnwick
packer=$build/tools/packer/tarnwick_packer
for exe in "$game" "$packer"; do
    [ -x "$exe" ] || { echo "designer-session: $exe is missing (build the tarnwick and tarnwick_packer targets)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "designer-session: FAIL: $*" >&2; exit 1; }

echo "1. the session from an empty file"
"$game" --headless --levels "$work/mine.json" --replay tests/editor/data/designer-session.txt \
    --data-dir "$work/data1" --lang en >"$work/session.log" 2>&1 || fail "the session ended badly: $(tail -3 "$work/session.log")"
python3 - "$work/mine.json" <<'EOF' || fail "the file does not hold the session's levels"
import json, sys
link = json.load(open(sys.argv[1]))["link"]
kinds = {k: sorted(c["image"] for c in v.values()) for k, v in link["content"].items()}
want = {
    "1": ["fruit_1.png"] * 2 + ["fruit_2.png"] * 4,  # apples and pears, one pear undone and redone
    "2": ["fruit_4.png"] * 2 + ["fruit_5.png"] * 2,  # made third, moved up
    "3": ["fruit_3.png"] * 4,                        # made second, moved down (its copy deleted)
}
stars = {"1": (1, 2, 3), "2": (1, 3, 5), "3": (2, 3, 4)}
ok = link["info"]["contentID"] == [1, 2, 3] and kinds == want
ok = ok and sorted(k for k in link["info"] if k != "contentID") == ["1", "2", "3"]
for n, s in stars.items():
    info = link["info"][n]
    ok = ok and (info["startime1"], info["startime2"], info["startime3"]) == s and "guide" not in info
print("   levels", link["info"]["contentID"], "kinds", {k: len(v) for k, v in kinds.items()})
sys.exit(0 if ok else 1)
EOF
"$game" --headless --levels "$work/again.json" --replay tests/editor/data/designer-session.txt \
    --data-dir "$work/data2" --lang en >/dev/null 2>&1 || fail "the second replay ended badly"
cmp -s "$work/mine.json" "$work/again.json" || fail "a second replay wrote another file"
echo "   $(wc -l <"$work/mine.json") lines, the same bytes from a second replay"

echo "2. packed and played: level 1 won by its own pairs, no guide"
cp -r "$build/res" "$work/res"
"$packer" --levels "$work/mine.json" "$work/res" >"$work/pack.log" 2>&1 || fail "the packer refused the file: $(cat "$work/pack.log")"
"$game" --headless --res "$work/res" --level 1 --autoplay --autoplay-mistakes 0 --autoplay-losses 0 \
    --frames 900 --data-dir "$work/data3" --lang en >"$work/play.log" 2>&1 || fail "the game ended badly"
grep -q "autoplay: .* 1 won, 0 lost; 3 pairs," "$work/play.log" || fail "level 1 not won by its 3 pairs: $(tail -3 "$work/play.log")"
# (the guide would take the first touches: the shipped level 1 is not won this way in these frames)
echo "   $(grep "autoplay:" "$work/play.log")"

echo "3. one level edited on a copy of the shipped levels"
"$game" --headless --editor --frames 2 --data-dir "$work/shipped" >/dev/null 2>&1 || fail "no shipped levels"
cp "$work/shipped/levels.json" "$work/start.json"
cp "$work/start.json" "$work/edited.json"
"$game" --headless --levels "$work/edited.json" --replay tests/editor/data/designer-edit-shipped.txt \
    --data-dir "$work/data4" --lang en >/dev/null 2>&1 || fail "the edit session ended badly"
changed=$(diff "$work/start.json" "$work/edited.json" | grep -c '^[<>]' || true)
python3 - "$work/start.json" "$work/edited.json" <<'EOF' || fail "the save changed more than level 5's star 3 time"
import json, sys
a, b = (json.load(open(p))["link"] for p in sys.argv[1:])
a["info"]["5"]["startime3"] += 1
sys.exit(0 if a == b else 1)
EOF
[ "$changed" = 2 ] || fail "the diff has $changed changed lines, one expected each way"
echo "   the diff: one line out, one line in (level 5's star 3 time) of $(wc -l <"$work/start.json")"
echo "4. the window's recording replayed headless"
"$game" --headless --levels "$work/window.json" --replay tests/editor/data/designer-window.txt \
    --data-dir "$work/data5" >/dev/null 2>&1 || fail "the window's session ended badly"
python3 - "$work/window.json" <<'EOF' || fail "the window's session left other levels"
import json, sys
link = json.load(open(sys.argv[1]))["link"]
kinds = {k: sorted(c["image"] for c in v.values()) for k, v in link["content"].items()}
oranges = ["fruit_3.png"] * 4
# level 2 duplicated, the last level moved up and down again, then deleted
want = {"1": ["fruit_1.png"] * 2 + ["fruit_2.png"] * 4, "2": oranges, "3": oranges}
sys.exit(0 if link["info"]["contentID"] == [1, 2, 3] and kinds == want else 1)
EOF
echo "   levels 1 to 3 as the window left them"
echo "designer-session: OK"
