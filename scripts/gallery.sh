#!/usr/bin/env bash
# The screen gallery: builds the game, then writes a screenshot of every screen and state in English
# and Chinese, the fruit faces under colour-blind views, and a contact sheet of them all into one
# folder (default: build/gallery). Golden-picture mismatches are reported but do not stop the gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/gallery}")"
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 6 --target tarnwick_resources test_screens test_assets test_flows tarnwick_assetgen
rm -rf "$out"
mkdir -p "$out"
status=0
TW_GALLERY_DIR="$out" ./build/tests/test_screens || status=$?
TW_GALLERY_DIR="$out" ./build/tests/test_assets --gtest_filter='FaceDistance.*' || status=$?
# Every screen at every checked size (phones, tablets both ways, a wide window), as the fit test
# lays them out and checks them: sizes/<size>-<screen>.png.
rm -f build/screenshots/Sizes_ScreenFitTest.*
./build/tests/test_flows --gtest_filter='Sizes/ScreenFitTest.*' >/dev/null || status=$?
mkdir -p "$out/sizes"
for f in build/screenshots/Sizes_ScreenFitTest.*.png; do
    [ -e "$f" ] || continue
    name="${f##*Answers_}"
    cp "$f" "$out/sizes/$name"
done
./build/tools/assetgen/tarnwick_assetgen --sheet-of "$out" --contact-sheet "$out/contact_sheet.png"
echo "gallery: $(find "$out" -name '*.png' | wc -l) pictures in $out (contact_sheet.png)"
exit $status
