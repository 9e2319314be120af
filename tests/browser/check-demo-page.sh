#!/usr/bin/env bash
# Renders a short demo into a temporary folder and checks its page in headless Chromium
# (demo-page.mjs). Installs the pinned Node packages first, unless package-lock.json is
# unchanged since the last install.
# Usage: tests/browser/check-demo-page.sh RENDER_TOOL VST3_BUNDLE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
render="$1"
bundle="$2"

installed="$here/node_modules/.installed-package-lock.json"
if ! cmp -s "$here/package-lock.json" "$installed"; then
    (cd "$here" && npm ci --no-audit --no-fund)
    cp "$here/package-lock.json" "$installed"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$render" --demo "$scratch/demo" --plugin "$bundle" --seconds 1 > /dev/null
node "$here/demo-page.mjs" "$scratch/demo/index.html"
