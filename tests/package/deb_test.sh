#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes it, its dependencies name the shared libraries the program
# needs, and the program unpacked into a temporary root runs headless from the packaged resources.
# With TARNWICK_TEST_DPKG=1 (as root, on a machine of its own) it is also installed with dpkg -i,
# run from /usr/bin and removed again; never by default, since that changes the machine.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps fakeroot file; do
    command -v "$tool" >/dev/null ||
        { echo "package test skipped: $tool is missing (scripts/deps.sh installs dpkg-dev, fakeroot and file)"; exit 0; }
done

# The package is written into the test's own folder, so parallel runs never meet.
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/out" -name "tarnwick_*.deb" | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "cpack wrote no tarnwick_*.deb"; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libcurl4; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
! dpkg-deb -c "$deb" | grep -q -E '/include/|\.a$' || fail "the package holds the integrators' headers or libraries"

check_run() { # PROGRAM RES_DIR NAME
    "$1" --headless --frames 300 --data-dir "$work/data-$3" --screenshot "$work/$3.png" --log "$work/$3.log" \
        >/dev/null 2>&1 || { status=$?; cat "$work/$3.log"; fail "$1 exited with status $status"; }
    grep -q -F "resources from $2" "$work/$3.log" || { cat "$work/$3.log"; fail "$1 did not take $2"; }
    python3 "$src/scripts/png_has_content.py" "$work/$3.png"
}
dpkg-deb -x "$deb" "$work/root"
check_run "$work/root/usr/bin/tarnwick" "$work/root/usr/share/tarnwick/res" unpacked
echo "package test: $(basename "$deb") unpacks into a program that runs from its own resources"

if [ "${TARNWICK_TEST_DPKG:-}" != 1 ]; then
    echo "package test: dpkg -i and removal not tried (set TARNWICK_TEST_DPKG=1 as root on a throw-away machine)"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || fail "TARNWICK_TEST_DPKG=1 needs root"
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
check_run /usr/bin/tarnwick /usr/share/tarnwick/res installed
dpkg -r tarnwick >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
[ ! -e /usr/bin/tarnwick ] && [ ! -e /usr/share/tarnwick ] || fail "files are left after dpkg -r"
echo "package test: dpkg -i installed it, the installed program ran, dpkg -r removed it"
