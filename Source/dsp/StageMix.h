#pragma once

#include <juce_core/juce_core.h>

/** A stage's output: a linear crossfade from the dry sample (amount 0) to the wet one (amount 1),
    held within ±2 so that no stage hands an overload to the next. A NaN stays NaN; the block
    pipeline replaces it. */
inline float mixStageOutput (float dry, float wet, float amount) noexcept
{
    return juce::jlimit (-2.0f, 2.0f, dry + amount * (wet - dry));
}

/** Moves an LFO's phase (in cycles) on by one sample's increment, wrapping it into [0, 1). */
inline void advanceLfo (double& phase, double increment) noexcept
{
    phase += increment;

    if (phase >= 1.0)
        phase -= 1.0;
}

/** The sample, or 0 for a NaN or an infinity. Branch-free, so a loop of it becomes vector code. */
inline float finiteOrZero (float sample) noexcept
{
    return std::abs (sample) <= std::numeric_limits<float>::max() ? sample : 0.0f;
}

/** How many channels a stage processes: the first two at most, further ones pass untouched. */
inline int numStageChannels (int numChannels) noexcept
{
    return juce::jlimit (0, 2, numChannels);
}
