#pragma once

#include "Arithmetic.h"
#include "ClearableLine.h"
#include "StageControls.h"
#include "../Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Granular, delay, lo-fi and smear: one per-sample loop over two long lines, driven by a slow
    LFO. The four types share the lines; the chain clears them whenever the type changes. */
class LongLineFilling
{
public:
    /** Everything the family remembers between samples; the left fields serve channel 0. */
    struct Memory
    {
        ClearableLine bufferLeft, bufferRight;
        juce::int32 writeIndex = 0;
        float heldLeft = 0.0f, heldRight = 0.0f;
        juce::int32 holdCounterLeft = 0, holdCounterRight = 0;
        float smearLeft = 0.0f, smearRight = 0.0f;
        juce::uint32 randomState = 0x051F15E5;
        double lfoPhase = 0.0;
    };

    /** Sizes the lines for the sample rate; may allocate. */
    void prepare (double sampleRate);
    /** Silences every memory in constant time. The lo-fi noise carries on its sequence. */
    void reset() noexcept;
    bool isPrepared() const noexcept   { return ! memory.bufferLeft.empty(); }
    /** Runs type (granular, delay, lo-fi or smear) in place. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept;

    const Memory& getMemory() const noexcept   { return memory; }

private:
    Memory memory;
    double sampleRate = 44100.0;
};
