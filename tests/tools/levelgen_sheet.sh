#!/usr/bin/env bash
# The designer's contact sheet from the level generator's command line: a PNG with one row per map
# page, and a sheet that cannot be written fails the run with status 2.
set -euo pipefail
levelgen=$1
seed=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$levelgen" --quiet --levels 26 --keep "$seed" --sheet "$dir/sheet.png" "$dir/levels.json"
# PNG signature, then the IHDR's width and height (big-endian) at bytes 16..23.
[ "$(head -c 8 "$dir/sheet.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || {
    echo "not a PNG"; exit 1; }
read -r w h < <(od -An -tu1 -j16 -N8 "$dir/sheet.png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
# 26 levels: the first page of six and two pages of ten, so three rows of thumbnails.
[ "$w" -gt 1000 ] && [ "$h" -gt 500 ] && [ "$h" -lt 800 ] || { echo "sheet is ${w}x${h}"; exit 1; }

status=0
"$levelgen" --quiet --levels 8 --keep "$seed" --sheet "$dir/no/such/dir/sheet.png" "$dir/more.json" \
    2>"$dir/err" || status=$?
[ "$status" -eq 2 ] || { echo "an unwritable sheet gave status $status"; exit 1; }
grep -q "cannot write" "$dir/err" || { cat "$dir/err"; exit 1; }
echo "contact sheet ${w}x${h}"
