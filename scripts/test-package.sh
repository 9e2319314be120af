#!/usr/bin/env bash
# Builds the Debian package from the built build/ tree, installs it, runs the host-level tests
# against what it installed (the plug-ins in /usr/lib/vst3 and /usr/lib/lv2, /usr/bin/vortelin and
# /usr/bin/vortelin-render), and removes it again, also when a test fails. Installing needs root
# or sudo; without either the step says so and is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    asRoot=()
elif command -v sudo > /dev/null && sudo -n true 2> /dev/null; then
    asRoot=(sudo)
else
    echo "Package test skipped: installing the package needs root or sudo."
    exit 0
fi

if dpkg-query -W -f='${Status}' the-vortelin 2> /dev/null | grep -q "install ok installed"; then
    echo "Package test skipped: the-vortelin is installed already, and this test would remove it."
    exit 0
fi

(cd build && cpack -G DEB)
package="$PWD/build/$(cd build && ls the-vortelin_*_amd64.deb)"

# A home of its own: LV2 hosts read ~/.lv2 first, where the demo may have put a copy.
home="$(mktemp -d)"
trap 'rm -rf "$home"; DEBIAN_FRONTEND=noninteractive "${asRoot[@]}" apt-get remove -y the-vortelin' EXIT
DEBIAN_FRONTEND=noninteractive "${asRoot[@]}" apt-get install -y "$package"

HOME="$home" \
VORTELIN_VST3_BUNDLE="/usr/lib/vst3/The Vortelin.vst3" \
VORTELIN_LV2_BUNDLE="/usr/lib/lv2/The Vortelin.lv2" \
VORTELIN_APP=/usr/bin/vortelin \
VORTELIN_RENDER=/usr/bin/vortelin-render \
    xvfb-run -a build/tests/vortelin-host-tests
