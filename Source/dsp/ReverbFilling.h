#pragma once

#include "StageControls.h"

#include <juce_dsp/juce_dsp.h>

/** The reverb filling: JUCE's reverb, stereo, with its room, damping, width and levels taken
    from the controls. */
class ReverbFilling
{
public:
    void prepare (double sampleRate, int maximumBlockSize);
    /** Clearing zero-fills the reverb's buffers, the one part of a reset that grows with the
        sample rate, so a reverb that has not run since its last reset is left as it is. */
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer, const FillingControls& controls) noexcept;

    /** True when the reverb may hold audio: it has run since its last reset. */
    bool hasRun() const noexcept   { return runSinceReset; }

    const juce::Reverb::Parameters& getParameters() const noexcept   { return reverb.getParameters(); }

private:
    juce::dsp::Reverb reverb;
    bool runSinceReset = false;
};
