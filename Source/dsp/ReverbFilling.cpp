#include "ReverbFilling.h"

void ReverbFilling::prepare (double sampleRate, int maximumBlockSize)
{
    juce::dsp::ProcessSpec spec;
    spec.sampleRate = sampleRate;
    spec.maximumBlockSize = (juce::uint32) juce::jmax (1, maximumBlockSize);
    spec.numChannels = 2;
    reverb.prepare (spec);
}

void ReverbFilling::reset() noexcept
{
    if (runSinceReset)
        reverb.reset();

    runSinceReset = false;
}

void ReverbFilling::process (juce::AudioBuffer<float>& buffer, const FillingControls& controls) noexcept
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.25f + 0.73f * controls.first;   // 0.25 to 0.98
    parameters.damping = 1.0f - controls.second;
    parameters.wetLevel = 0.55f * controls.amount;
    parameters.dryLevel = 1.0f - 0.35f * controls.amount;
    parameters.width = 0.25f + 0.75f * controls.third;      // 0.25 to 1
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters);

    runSinceReset = true;
    juce::dsp::AudioBlock<float> block (buffer);
    reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
}
