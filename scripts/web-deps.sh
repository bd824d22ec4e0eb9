#!/usr/bin/env bash
# Installs the web build's tools (emscripten, autotools, headless Chromium) and builds the C and
# C++ libraries the game links with emscripten, from Debian's source packages, into a cache
# folder outside the repository. A library already built there is not built again.
#
# Cache folder: $TARNWICK_WEB_CACHE, default ~/.cache/tarnwick-web. Prints nothing else on success
# but the libraries it builds. Source it (`. scripts/web-deps.sh`) to get the environment emcc needs.
set -euo pipefail

web_cache="${TARNWICK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-web}"
web_prefix="$web_cache/prefix"
mkdir -p "$web_cache/src" "$web_cache/work" "$web_prefix"

# Debian's node finds emscripten's acorn only through NODE_PATH; node 20's own fetch confuses
# emscripten's JS tools; emscripten's cache must be writable.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="$web_cache/emcache"
export EM_CONFIG="$web_cache/emscripten-config.py"
# The libraries build in the background of a shared machine.
jobs="${TARNWICK_WEB_JOBS:-6}"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

web_install_packages() {
    local pkgs=(emscripten autoconf automake libtool make pkg-config dpkg-dev chromium xz-utils bzip2)
    local missing=() p
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        "${sudo_cmd[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# emscripten's configuration: Debian's LLVM and binaryen, and node without its own fetch.
web_write_config() {
    local node
    node="$(command -v node || command -v nodejs)"
    if [ ! -f "$EM_CONFIG" ]; then
        cat >"$EM_CONFIG" <<EOF
import os
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = ['$node', '--no-experimental-fetch']
CACHE = '$EM_CACHE'
EOF
        # Older nodes do not know the flag.
        if ! "$node" --no-experimental-fetch -e 0 2>/dev/null; then
            sed -i "s|^NODE_JS = .*|NODE_JS = '$node'|" "$EM_CONFIG"
        fi
    fi
}

# apt-get source needs a deb-src entry: derived from the machine's own Debian entries.
web_enable_sources() {
    if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return; fi
    local src=/etc/apt/sources.list.d/debian.sources
    if [ -f "$src" ]; then
        sed -e 's/^Types: deb$/Types: deb-src/' "$src" |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarnwick-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarnwick-deb-src.list >/dev/null
    else
        echo "web-deps: no Debian apt sources file to derive a deb-src entry from" >&2
        exit 1
    fi
    "${sudo_cmd[@]}" apt-get update -qq
}

# Fetches source package $1 into the cache (the newest version the mirror still serves) and
# unpacks its upstream tarball into work/; echoes the unpacked folder.
web_source() {
    local pkg="$1" orig dir
    orig="$(ls "$web_cache/src/${pkg}_"*.orig.tar.* 2>/dev/null | grep -v -e '-ft2demos' -e '-ft2docs' -e '\.asc$' | head -1 || true)"
    if [ -z "$orig" ]; then
        (
            cd "$web_cache/src"
            if ! apt-get source -qq --download-only "$pkg" >/dev/null 2>&1; then
                local v ok=
                for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u); do
                    if apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1; then ok=1; break; fi
                done
                [ -n "$ok" ] || { echo "web-deps: apt-get source $pkg failed" >&2; exit 1; }
            fi
        )
        orig="$(ls "$web_cache/src/${pkg}_"*.orig.tar.* | grep -v -e '-ft2demos' -e '-ft2docs' -e '\.asc$' | head -1)"
    fi
    dir="$web_cache/work/$pkg"
    rm -rf "$dir"
    mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
    echo "$dir"
}

web_cmake() { # source folder, extra cmake arguments...
    local srcdir="$1"
    shift
    emcmake cmake -S "$srcdir" -B "$srcdir/build-web" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$web_prefix" -DCMAKE_PREFIX_PATH="$web_prefix" \
        -DCMAKE_FIND_ROOT_PATH="$web_prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$srcdir/configure.log" 2>&1 ||
        { tail -30 "$srcdir/configure.log" >&2; return 1; }
    nice -n 10 cmake --build "$srcdir/build-web" -j "$jobs" >"$srcdir/build.log" 2>&1 ||
        { tail -30 "$srcdir/build.log" >&2; return 1; }
    cmake --install "$srcdir/build-web" >>"$srcdir/build.log" 2>&1
}

web_lib() { # name, stamp version, build function
    local name="$1" stamp="$web_prefix/.built-$1-$2"
    [ -f "$stamp" ] && return 0
    # Debian's sources are asked for only when a library is still to be built.
    [ -n "${web_sources_ready:-}" ] || { web_enable_sources; web_sources_ready=1; }
    echo "building $name with emscripten"
    local dir
    dir="$(web_source "$name")"
    (
        cd "$dir"
        "$3" "$dir"
    )
    touch "$stamp"
}

build_zlib() { # zlib's CMake needs a file the Debian tarball lacks: its own configure works
    emconfigure ./configure --static --prefix="$web_prefix" >configure.log 2>&1
    nice -n 10 emmake make -j "$jobs" libz.a >build.log 2>&1
    emmake make install >>build.log 2>&1
}
build_freetype() {
    web_cmake "$1" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$web_prefix/include" \
        -DZLIB_LIBRARY="$web_prefix/lib/libz.a"
}
build_sdl2() {
    web_cmake "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_sdl2_image() {
    web_cmake "$1" -DSDL2_DIR="$web_prefix/lib/cmake/SDL2" -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl2_mixer() { # wav, and mp3 through the bundled dr_mp3
    web_cmake "$1" -DSDL2_DIR="$web_prefix/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
}
build_sdl2_ttf() {
    web_cmake "$1" -DSDL2_DIR="$web_prefix/lib/cmake/SDL2" -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -Dfreetype_DIR="$web_prefix/lib/cmake/freetype" \
        -DFREETYPE_INCLUDE_DIRS="$web_prefix/include/freetype2" \
        -DFREETYPE_LIBRARY="$web_prefix/lib/libfreetype.a"
}
build_jsoncpp() {
    web_cmake "$1" -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
        -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=ON
}
build_libplist() { # only the library: its tools and bindings are not needed
    NOCONFIGURE=1 ./autogen.sh >configure.log 2>&1
    emconfigure ./configure --prefix="$web_prefix" --host=wasm32-unknown-emscripten \
        --enable-static --disable-shared --without-cython --without-tests >>configure.log 2>&1
    nice -n 10 emmake make -j "$jobs" -C libcnary >build.log 2>&1
    nice -n 10 emmake make -j "$jobs" -C src >>build.log 2>&1
    emmake make -C src install >>build.log 2>&1
    emmake make -C include install >>build.log 2>&1
}

web_install_packages
web_write_config
web_lib zlib 1 build_zlib
web_lib freetype 1 build_freetype
web_lib libsdl2 1 build_sdl2
web_lib libsdl2-image 1 build_sdl2_image
web_lib libsdl2-mixer 1 build_sdl2_mixer
web_lib libsdl2-ttf 1 build_sdl2_ttf
web_lib libjsoncpp 1 build_jsoncpp
web_lib libplist 1 build_libplist
