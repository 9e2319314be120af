/*
 * Turns a filling's controls into JUCE reverb parameters and runs one of two engines in place:
 * juce::dsp::Reverb when the arithmetic is PlainArithmetic, VectorReverb for any other. Each
 * engine sets its own flag when it runs, so reset clears only an engine that may hold audio.
 */
#include "ReverbFilling.h"

void ReverbFilling::prepare (double sampleRate, int maximumBlockSize)
{
    juce::dsp::ProcessSpec spec;
    spec.sampleRate = sampleRate;
    // The block size is held at 1 or more, so a zero or negative maximum never reaches the
    // unsigned spec field.
    spec.maximumBlockSize = (juce::uint32) juce::jmax (1, maximumBlockSize);
    spec.numChannels = 2;
    reference.prepare (spec);
    vectorReverb.setSampleRate (sampleRate);
}

void ReverbFilling::reset() noexcept
{
    // The flags are cleared together below, so the next reset skips both engines until one runs
    // again.
    if (referenceRun)
        reference.reset();

    if (vectorRun)
        vectorReverb.reset();

    referenceRun = vectorRun = false;
}

juce::Reverb::Parameters ReverbFilling::parametersFor (const FillingControls& controls) noexcept
{
    juce::Reverb::Parameters result;
    // For example, a first control of 0.5 gives a room size of 0.615.
    result.roomSize = 0.25f + 0.73f * controls.first;   // 0.25 to 0.98
    // Second control 0 gives full damping, 1 none.
    result.damping = 1.0f - controls.second;
    result.wetLevel = 0.55f * controls.amount;
    // At amount 0 the block passes at dry level 1 with no wet; at amount 1 the dry falls to 0.65
    // while the wet rises to 0.55.
    result.dryLevel = 1.0f - 0.35f * controls.amount;
    result.width = 0.25f + 0.75f * controls.third;      // 0.25 to 1
    result.freezeMode = 0.0f;
    return result;
}

template <typename Arithmetic>
void ReverbFilling::process (juce::AudioBuffer<float>& buffer, const FillingControls& controls) noexcept
{
    // Stored so that getParameters reports what the last block ran with.
    parameters = parametersFor (controls);

    if constexpr (std::is_same_v<Arithmetic, PlainArithmetic>)
    {
        reference.setParameters (parameters);
        referenceRun = true;
        juce::dsp::AudioBlock<float> block (buffer);
        reference.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    else
    {
        vectorReverb.setParameters (parameters);
        vectorRun = true;

        if (buffer.getNumChannels() == 2)
            vectorReverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        else if (buffer.getNumChannels() == 1)
            vectorReverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
    }
}

// The template body lives in this file, so both arithmetic types are instantiated here for callers
// elsewhere.
template void ReverbFilling::process<PlainArithmetic> (juce::AudioBuffer<float>&, const FillingControls&) noexcept;
template void ReverbFilling::process<FastArithmetic> (juce::AudioBuffer<float>&, const FillingControls&) noexcept;
