#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need, skipping those already present;
# packages named as arguments too (what one script needs besides).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config zlib1g-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
      libsdl2-ttf-dev libplist-dev libjsoncpp-dev libcurl4-openssl-dev libcairo2-dev libfontconfig-dev
      libjpeg-dev libfreetype-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-wqy-microhei lame sox
      xvfb xauth xfonts-base x11-utils xdotool clang-format python3 clang libclang-rt-14-dev
      desktop-file-utils appstream dpkg-dev fakeroot file "$@")
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
