#!/usr/bin/env bash
# Configures and builds one checked build with clang: build-asan (AddressSanitizer and
# UndefinedBehaviorSanitizer, with the libFuzzer targets) or build-tsan (ThreadSanitizer).
# Only the libraries, the engine and in-process tests and the fuzz targets are built.
# Usage: scripts/build-checked.sh asan|tsan
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    asan) options=(-DVORTELIN_SANITIZE=address,undefined -DVORTELIN_FUZZ=ON)
          targets=(vortelin-engine-tests vortelin-tests vortelin-fuzz-state vortelin-fuzz-recipe vortelin-fuzz-audio) ;;
    tsan) options=(-DVORTELIN_SANITIZE=thread)
          targets=(vortelin-tests) ;;
    *)    echo "usage: $0 asan|tsan" >&2; exit 2 ;;
esac

scripts/setup.sh
cmake -S . -B "build-$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVORTELIN_BUILD_BENCHMARKS=OFF "${options[@]}"
cmake --build "build-$1" --parallel "$(nproc)" --target "${targets[@]}"
