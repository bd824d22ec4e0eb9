#!/usr/bin/env bash
# The play command's path as a new user meets it: the game built in BUILD_DIR runs headless from a
# fresh data folder to its title screen, and fails on a log line about something not found or on a
# picture without content.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
# Anything after the folder runs the program, e.g. an emulator for a cross build.
runner=("${@:2}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
"${runner[@]}" "$dir/app/tarnwick" --headless --frames 300 --data-dir "$out/data" --screenshot "$out/title.png" \
    --log "$out/run.log" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "smoke: the game exited with status $status"; cat "$out/run.log"; exit 1
fi
if grep -i -E "not found|cannot (load|read|open)" "$out/run.log"; then
    echo "smoke: the run above could not find what it needs"; exit 1
fi
python3 scripts/png_has_content.py "$out/title.png"
echo "smoke: the title screen shows after 300 frames"
