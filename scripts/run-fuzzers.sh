#!/usr/bin/env bash
# Runs each libFuzzer target for a while (FUZZ_SECONDS, default 60) from the seed corpus in
# tests/fuzz/corpus. A crash, a hang, a leak, a sanitizer report or a failed invariant stops the
# run and fails it; the input that did it is saved in build-asan/fuzz-findings/ (add it to the
# corpus once mended). New inputs found along the way stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-checked.sh asan

seconds="${FUZZ_SECONDS:-60}"
findings="$PWD/build-asan/fuzz-findings"
mkdir -p "$findings"

source scripts/sanitizer-options.sh

declare -A maxLength=([state]=70000 [recipe]=70000 [audio]=4096)

for target in state recipe audio; do
    workCorpus="build-asan/fuzz-corpus/$target"
    mkdir -p "$workCorpus"
    echo "== fuzzing $target for ${seconds} s"
    xvfb-run -a "build-asan/tests/fuzz/vortelin-fuzz-$target" "$workCorpus" "tests/fuzz/corpus/$target" \
        -dict=tests/fuzz/vortelin.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -max_len="${maxLength[$target]}" -artifact_prefix="$findings/$target-" -print_final_stats=1 2>&1 \
        | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)|NEW_FUNC'
done
echo "fuzzing: 3 passed, 0 failed"
