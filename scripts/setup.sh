#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the tools need.
# Safe to run again: it does nothing when every package is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libasound2-dev libjack-jackd2-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev llvm
    xvfb xauth xdotool
    dpkg-dev lilv-utils lv2-dev sordi chromium nodejs
)
# The demo page's test drives Chromium from Node; a nodejs package that brings npm along is as good.
if ! command -v npm > /dev/null; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
asRoot=()
if [ "$(id -u)" -ne 0 ]; then
    asRoot=(sudo)
fi

"${asRoot[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${asRoot[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
