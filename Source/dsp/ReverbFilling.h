#pragma once

#include "Arithmetic.h"
#include "StageControls.h"
#include "VectorReverb.h"

#include <juce_dsp/juce_dsp.h>

/** The reverb filling: JUCE's reverb, stereo, with its room, damping, width and levels taken
    from the controls. The plain engine runs juce::dsp::Reverb itself; the fast engine runs
    VectorReverb, which gives the same samples to the bit. */
class ReverbFilling
{
public:
    void prepare (double sampleRate, int maximumBlockSize);
    /** Clearing zero-fills the reverb's buffers, the one part of a reset that grows with the
        sample rate, so a reverb that has not run since its last reset is left as it is. */
    void reset() noexcept;
    /** Runs on a block of one or two channels and leaves any other alone. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, const FillingControls& controls) noexcept;

    /** True when the reverb may hold audio: it has run since its last reset. */
    bool hasRun() const noexcept   { return referenceRun || vectorRun; }

    const juce::Reverb::Parameters& getParameters() const noexcept   { return parameters; }

private:
    static juce::Reverb::Parameters parametersFor (const FillingControls& controls) noexcept;

    juce::dsp::Reverb reference;
    VectorReverb vectorReverb;
    juce::Reverb::Parameters parameters;
    bool referenceRun = false, vectorRun = false;
};
