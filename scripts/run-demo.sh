#!/usr/bin/env bash
# The main job: sets up and builds everything, installs the plug-in into ~/.vst3, shows what a host
# sees of it, and renders the demo into demo/: the dry clip and the clip through every recipe, as
# 24-bit WAV files with a card for each and index.html to see and hear them side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

bundle="build/Vortelin_artefacts/Release/VST3/The Vortelin.vst3"
installed="$HOME/.vst3/The Vortelin.vst3"
render=build/tools/render/vortelin-render
demo="$PWD/demo"

# A fresh copy: files left from an older build must not linger inside the bundle.
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -R "$bundle" "$installed"
echo "Installed the plug-in into $installed"
echo

# From here on, what a DAW would load: the installed copy.
"$render" --list --plugin "$installed"
echo

rm -rf "$demo"
"$render" --demo "$demo" --plugin "$installed"
echo
echo "The demo is in $demo: open file://$demo/index.html in a browser."
