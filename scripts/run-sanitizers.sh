#!/usr/bin/env bash
# The engine and in-process tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the thread
# test under ThreadSanitizer. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/sanitizer-options.sh

scripts/build-checked.sh asan
echo "== engine and in-process tests under ASan and UBSan"
build-asan/tests/vortelin-engine-tests --gtest_brief=1
# The fast engine's ten-second comparisons run in the plain build; here they would take minutes.
xvfb-run -a build-asan/tests/vortelin-tests --gtest_brief=1 --gtest_filter='-FastEngine.*'

scripts/build-checked.sh tsan
echo "== the thread test under TSan"
xvfb-run -a build-tsan/tests/vortelin-tests --gtest_brief=1 --gtest_filter='ThreadTest.*'
