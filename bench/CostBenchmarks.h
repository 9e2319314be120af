#pragma once

/** Registers the cost benchmarks: JUCE's reverb alone as the reference, every recipe and the
    costliest of all bread type, mode and filling type combinations, each reported as a ratio to
    the reference measured in the same run, and the memory the lines take. */
void registerCostBenchmarks();
