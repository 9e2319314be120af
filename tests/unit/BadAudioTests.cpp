/*
 * Feeds the processor faulty input and settings and requires bounded, sensible output. The cases
 * are non-finite samples in every factory recipe, NaN stored straight into parameters, sample
 * rates outside the supported range, and the largest finite samples at full output gain. Every
 * case builds fresh processors and drives them through the shared helpers in
 * ProcessorTestHelpers.h.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "ProcessorTestHelpers.h"

#include <cmath>
#include <limits>

using namespace vortelinTests;

namespace
{
    constexpr float limiterCeiling = 0.89125097f;   // -1 dBFS
    constexpr int blockSize = 512;

    // Fails on any non-finite sample or any magnitude above the ceiling, allowing one float
    // rounding step over it.
    bool allFiniteAndWithinCeiling (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (const auto sample = buffer.getSample (channel, i); ! std::isfinite (sample) || std::abs (sample) > std::nextafter (limiterCeiling, 1.0f))
                    return false;

        return true;
    }
}

TEST (BadAudio, OneNonFiniteInputSampleLeavesEveryRecipeAudible)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto seconds = (int) sampleRate;
    // A tenth of a second's worth of samples: the stretch at the very end of the run that is
    // measured for sound.
    const auto lastTenth = seconds / 10;
    const auto noise = makeNoise (2, blockSize + seconds, 0.25f, 7);
    const auto inputLevel = noise.getRMSLevel (0, 0, noise.getNumSamples());

    // Each recipe is tried with NaN, +inf and -inf on each channel. Every run gets a fresh
    // processor, so a fault cannot carry over from an earlier run.
    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
    {
        for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), inf, -inf })
        {
            for (const auto channel : { 0, 1 })
            {
                SCOPED_TRACE (testing::Message() << "recipe " << recipe << ", " << bad << " on channel " << channel);

                VortelinAudioProcessor processor;
                processor.applyPreset (recipe);
                processor.prepareToPlay (sampleRate, blockSize);

                auto audio = noise;
                // The bad sample lands at index 100 of the first block, leaving about a second for
                // the chain to recover before the last tenth is measured.
                audio.setSample (channel, 100, bad);
                processInBlocks (processor, audio, blockSize);

                ASSERT_TRUE (allFiniteAndWithinCeiling (audio));

                // Silence is what the fault gave; a hundredth of the input's level (-40 dB) is
                // far below what any recipe makes of it and far above silence.

                for (const auto side : { 0, 1 })
                    EXPECT_GT (audio.getRMSLevel (side, audio.getNumSamples() - lastTenth, lastTenth), 0.01f * inputLevel) << "channel " << side;
            }
        }
    }
}

TEST (BadAudio, AParameterValueThatIsNotANumberPlaysAsItsDefault)
{
    const auto input = makeNoise (2, 4 * blockSize, 0.5f, 3);

    VortelinAudioProcessor withNaN, withDefault;

    for (auto* processor : { &withNaN, &withDefault })
    {
        processor->applyPreset (9);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    for (auto* id : { "left1", "fill2", "toast", "breadType" })
    {
        // The NaN is written straight into the raw parameter value, bypassing the parameter's own
        // range handling, as a corrupted value would arrive.
        withNaN.getValueTreeState().getRawParameterValue (id)->store (std::numeric_limits<float>::quiet_NaN());
        auto* parameter = withDefault.getValueTreeState().getParameter (id);
        // The reference processor gets the same parameters set to their defaults the normal way,
        // so the two outputs must match.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    auto fromNaN = input, fromDefault = input;
    processInBlocks (withNaN, fromNaN, blockSize);
    processInBlocks (withDefault, fromDefault, blockSize);

    expectSameAudio (fromNaN, fromDefault);
}

TEST (BadAudio, SampleRatesOutsideTheRangePassAudioThroughUntouched)
{
    // 7999 and 768001 sit one hertz outside the 8000 and 768000 that the second loop expects to be
    // processed.
    const double unsupported[] { 0.0, 1.0, 30.0, 7999.0, 768001.0, 2.0e9, 1.0e300, -48000.0,
                                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const auto rate : unsupported)
    {
        SCOPED_TRACE (rate);

        // Also after a normal preparation: the memories of the old rate must not be used.
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        // Preparing at a good rate first means the bad rate has to replace the state left by that
        // rate.
        processor.prepareToPlay (rate, blockSize);

        const auto input = makeNoise (2, 3 * blockSize, 1.0f, 5);
        auto output = input;
        processInBlocks (processor, output, blockSize);
        // Pass-through must be exact: the output equals the input sample for sample.
        expectSameAudio (output, input);

        // State and parameters still work.
        processor.applyPreset (4);
        EXPECT_EQ (processor.getCurrentProgram(), 4);
    }

    for (const auto rate : { 8000.0, 768000.0 })
    {
        SCOPED_TRACE (rate);

        VortelinAudioProcessor processor;
        processor.prepareToPlay (rate, blockSize);

        // A fifth of a second at each rate, e.g. 1600 samples at 8000 Hz.
        const auto input = makeNoise (2, (int) (rate / 5), 1.0f, 5);
        auto output = input;
        processInBlocks (processor, output, blockSize);

        EXPECT_TRUE (allFiniteAndWithinCeiling (output));
        // The output must carry real sound, not merely stay silent within bounds.
        EXPECT_GT (output.getRMSLevel (0, 0, output.getNumSamples()), 0.01f);
    }
}

TEST (BadAudio, TheLargestFiniteSamplesStayWithinTheCeilingAtFullOutputGain)
{
    // Dry only at +6 dB: the output gain alone takes these samples past the largest float.
    VortelinAudioProcessor processor;
    setParameters (processor, { { "bite", 0.0f }, { "output", 6.0f } });
    processor.prepareToPlay (sampleRate, blockSize);

    auto audio = makeConstant (2, 4 * blockSize, std::numeric_limits<float>::max());
    // One negative sample on channel 1 checks that the bound holds for both signs.
    audio.setSample (1, 7, -std::numeric_limits<float>::max());
    processInBlocks (processor, audio, blockSize);

    EXPECT_TRUE (allFiniteAndWithinCeiling (audio));
}
