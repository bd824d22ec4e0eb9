#!/usr/bin/env bash
# Builds the picture decoders the game's image codec calls (SDL2_image over libpng, libjpeg-turbo and
# zlib) from Debian's source packages with clang, AddressSanitizer and the fuzzer's coverage, as
# static libraries in a cache folder outside the repository, so that the pictures' fuzz target
# explores the decoders themselves. A library already built there is not built again.
#
#   bash scripts/fuzz-deps.sh        # prints the prefix folder on its last line
#
# Cache folder: $TARNWICK_FUZZ_CACHE, default ~/.cache/tarnwick-fuzz. scripts/fuzz.sh uses the
# prefix when it is there.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${TARNWICK_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-fuzz}"
prefix="$cache/prefix"
mkdir -p "$cache/src" "$cache/work" "$prefix"
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"
export CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
bash scripts/deps.sh bzip2 xz-utils # clang, cmake, ninja, dpkg-dev, and what unpacks the tarballs
# apt-get source needs a deb-src entry: derived from the machine's own Debian entries (as for the web).
if [ -z "$(apt-cache showsrc zlib 2>/dev/null | sed -n 's/^Version: //p')" ]; then
    src=/etc/apt/sources.list.d/debian.sources
    [ -f "$src" ] || { echo "fuzz-deps: no $src to derive a deb-src entry from" >&2; exit 1; }
    echo "fuzz-deps: adding /etc/apt/sources.list.d/tarnwick-deb-src.sources for apt-get source"
    sed -e 's/^Types: deb$/Types: deb-src/' "$src" |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarnwick-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
fi

# Unpacks the upstream tarball of source package $1 into work/ and echoes the folder.
unpack() {
    local pkg="$1" orig dir
    orig="$(ls "$cache/src/${pkg}_"*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)"
    if [ -z "$orig" ]; then
        (cd "$cache/src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1) ||
            { echo "fuzz-deps: apt-get source $pkg failed" >&2; exit 1; }
        orig="$(ls "$cache/src/${pkg}_"*.orig.tar.* | grep -v '\.asc$' | head -1)"
    fi
    dir="$cache/work/$pkg"
    rm -rf "$dir" && mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
    echo "$dir"
}

cmake_lib() { # source folder, cmake arguments...
    local dir="$1"
    shift
    cmake -S "$dir" -B "$dir/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/configure.log" 2>&1 ||
        { tail -30 "$dir/configure.log" >&2; return 1; }
    cmake --build "$dir/build-fuzz" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log" >&2; return 1; }
    cmake --install "$dir/build-fuzz" >>"$dir/build.log" 2>&1
}

lib() { # source package, stamp, build commands (run in the unpacked folder)
    local stamp="$prefix/.built-$1-$2"
    [ -f "$stamp" ] && return 0
    echo "fuzz-deps: building $1 with the fuzzer's instrumentation"
    local dir
    dir="$(unpack "$1")"
    (cd "$dir" && "$3" "$dir")
    touch "$stamp"
}

build_zlib() {
    ./configure --static --prefix="$prefix" >configure.log 2>&1
    make -j "$jobs" libz.a >build.log 2>&1
    make install >>build.log 2>&1
}
build_png() {
    cmake_lib "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}
build_jpeg() {
    cmake_lib "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
}
build_sdl2_image() { # PNG and JPEG through the libraries above, nothing else
    cmake_lib "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
        -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
        -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

lib zlib 1 build_zlib
lib libpng1.6 1 build_png
lib libjpeg-turbo 1 build_jpeg
lib libsdl2-image 1 build_sdl2_image
echo "$prefix"
