#!/usr/bin/env bash
# The installed game as a player's desktop meets it: `cmake --install` into a fresh prefix gives a
# program that runs from its own resources (the title drawn as the build's own program draws it),
# a valid desktop entry and AppStream file, the icon in every size, and a manual page naming every
# flag of --help.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
id=com.mossgate.tarnwick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" --component Runtime >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
for f in bin/tarnwick share/tarnwick/res/game.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/tarnwick.6; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/tarnwick" ] || fail "bin/tarnwick is not executable"

# Each icon is a PNG of the size its folder names.
sizes=0
for dir in "$prefix"/share/icons/hicolor/*/apps; do
    size=$(basename "$(dirname "$dir")")
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
        "$dir/$id.png")
    [ "$got" = "$size" ] || fail "the icon in $size is $got"
    sizes=$((sizes + 1))
done
[ "$sizes" -ge 3 ] || fail "only $sizes icon sizes"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
else
    echo "install test: desktop-file-validate is missing (desktop-file-utils): the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" ||
        fail "the AppStream file is not valid"
else
    echo "install test: appstreamcli is missing (appstream): the metadata is not validated"
fi

game=$prefix/bin/tarnwick
version=$(sed -n 's/^project(Tarnwick VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$("$game" --version)" = "tarnwick $version" ] || fail "--version says '$("$game" --version)', not $version"
# Every flag of --help has its entry in the manual page.
for flag in $("$game" --help | grep -o -E '^  --[a-z-]+'); do
    grep -q -F -- "$(printf '%s' "$flag" | sed 's/-/\\-/g')" "$prefix/share/man/man6/tarnwick.6" ||
        fail "the manual page lacks $flag"
done

# The installed program finds its own resources and draws the title as the build's program does.
run() {
    "$1" --headless --frames 300 --data-dir "$work/data-$2" --screenshot "$work/$2.png" --log "$work/$2.log" \
        >/dev/null 2>&1 || { status=$?; cat "$work/$2.log"; fail "$1 exited with status $status"; }
}
run "$game" installed
run "$build/app/tarnwick" built
grep -q -F "resources from $prefix/share/tarnwick/res" "$work/installed.log" ||
    { cat "$work/installed.log"; fail "the installed program did not take its own resources"; }
python3 "$src/scripts/png_has_content.py" "$work/installed.png"
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed program's title differs from the build's"
echo "install test: $prefix holds a program that draws its title from its own resources"
