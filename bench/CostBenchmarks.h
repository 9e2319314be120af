#pragma once

/** Registers the in-process cost benchmarks: JUCE's reverb alone as the reference, the fast
    engine's reverb alone, every recipe and the costliest of all bread type, mode and filling type
    combinations, each for every signal as a ratio to the reference measured in the same run;
    every recipe in small blocks against large ones; and the memory the lines take. */
void registerCostBenchmarks();
