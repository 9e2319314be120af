#pragma once

#include "Arithmetic.h"
#include "ClearableLine.h"
#include "StageControls.h"
#include "../Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Ring mod, wavefold, resonator and orbit: one per-sample loop around a shared oscillator phase
    and a pair of short resonator lines. Each type starts from silence when it takes them over. */
class OscillatorFilling
{
public:
    /** Everything the family remembers between samples; index 0 serves channel 0. */
    struct Memory
    {
        double oscPhase = 0.0;
        size_t resonatorIndex = 0;
        ClearableLine resonatorLeft, resonatorRight;
        float lowpassState[2] {};
        /** The type that last ran, or -1 when another family ran since: the next type starts clean. */
        juce::int32 lastType = -1;
    };

    /** Sizes the resonator lines for the sample rate; may allocate. */
    void prepare (double sampleRate);
    /** Silences every memory in constant time. */
    void reset() noexcept;
    /** Another family has run: whichever oscillator type runs next starts from silence. */
    void handOver() noexcept   { memory.lastType = -1; }
    /** Runs type (ring mod, wavefold, resonator or orbit) in place. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept;

    const Memory& getMemory() const noexcept   { return memory; }

private:
    void clearSharedMemory() noexcept;

    Memory memory;
    double sampleRate = 44100.0;
};
