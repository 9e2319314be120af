#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>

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

/** Calls run with the stage's channel count as a compile-time constant (a std::integral_constant),
    so that a loop over the channels unrolls and each channel's state stays in registers. */
template <typename Run>
void withStageChannels (int numChannels, Run&& run)
{
    switch (numStageChannels (numChannels))
    {
        case 0:  run (std::integral_constant<int, 0>()); break;
        case 1:  run (std::integral_constant<int, 1>()); break;
        default: run (std::integral_constant<int, 2>()); break;
    }
}
