#pragma once

#include "Arithmetic.h"
#include "ClearableLine.h"
#include "StageControls.h"
#include "../Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/**
    One bread of type filter, drive, chorus or echo, on the first two channels of a block.

    The stage keeps one set of memories for all four types; the chain clears them whenever the
    type changes.
*/
class BreadStage
{
public:
    /** Everything the stage remembers between samples. */
    struct Memory
    {
        ClearableLine delayLeft, delayRight;
        float lowpassLeft = 0.0f, lowpassRight = 0.0f;
        float driveLeft = 0.0f, driveRight = 0.0f;
        juce::int32 writeIndex = 0;
        double lfoPhase = 0.0;
    };

    /** Sizes the delay lines for the sample rate; may allocate. */
    void prepare (double sampleRate);
    /** Silences every memory in constant time. */
    void reset() noexcept;
    /** Runs type (filter to echo) in place. An unprepared stage leaves the block alone. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, BreadType type, const BreadControls& controls) noexcept;

    const Memory& getMemory() const noexcept   { return memory; }

private:
    Memory memory;
    double sampleRate = 44100.0;
};
