#!/usr/bin/env bash
# Configures and builds everything into build/ (the plug-in bundle, the tools, the tests, the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
