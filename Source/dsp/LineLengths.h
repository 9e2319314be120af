#pragma once

#include <juce_core/juce_core.h>

/** About four seconds of audio, never fewer than 4096 samples: the echo, chorus and the long-line
    fillings' memory. */
inline int longLineLength (double sampleRate) noexcept
{
    return juce::jmax (4096, (int) (4.0 * sampleRate));
}

/** A tenth of a second plus a little headroom: room for the resonator's longest period. */
inline size_t shortLineLength (double sampleRate) noexcept
{
    return (size_t) (0.1 * sampleRate) + 8;
}
