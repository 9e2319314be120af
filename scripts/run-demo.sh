#!/usr/bin/env bash
# The main job: sets up and builds what the demo needs (the plug-in and the render tool, not the
# tests and benchmarks), installs the plug-in into ~/.vst3 and ~/.lv2, shows what a host sees of
# it, and renders the demo into demo/: the dry clip and the clip through every recipe, as 24-bit
# WAV files with a card for each and index.html to see and hear them side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target Vortelin_VST3 Vortelin_LV2 vortelin-render

built=build/Vortelin_artefacts/Release
render=build/tools/render/vortelin-render
demo="$PWD/demo"

# A fresh copy: files left from an older build must not linger inside a bundle.
install_bundle() {
    local bundle="$1" folder="$2"
    mkdir -p "$folder"
    rm -rf "$folder/$(basename "$bundle")"
    cp -R "$bundle" "$folder/"
    echo "Installed the plug-in into $folder/$(basename "$bundle")"
}

install_bundle "$built/VST3/The Vortelin.vst3" "$HOME/.vst3"
install_bundle "$built/LV2/The Vortelin.lv2" "$HOME/.lv2"
echo

# From here on, what a DAW would load: the installed copy.
installed="$HOME/.vst3/The Vortelin.vst3"
"$render" --list --plugin "$installed"
echo

rm -rf "$demo"
"$render" --demo "$demo" --plugin "$installed"
echo
echo "The demo is in $demo: open file://$demo/index.html in a browser."
