#!/usr/bin/env bash
# Sets up, builds and runs every test: in-process and host-level under a virtual X display, then
# the sanitizer builds and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
(cd build && xvfb-run -a ctest --output-on-failure "$@")

scripts/run-sanitizers.sh
scripts/run-fuzzers.sh
