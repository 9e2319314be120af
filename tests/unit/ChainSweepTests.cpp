#include "AllocationCounter.h"
#include "ProcessorTestHelpers.h"

#include <cmath>

// Every bread type, filling type and bread mode, in stereo and mono, driven by the harshest signals
// at the loudest settings: the output stays finite, within the limiter's ceiling, and nothing
// allocates on the way.

using namespace vortelinTests;

namespace
{
constexpr int blockSize = 256;
constexpr int signalLength = 16 * blockSize;

/** -1 dBFS, and the next float above it: the limiter may land one rounding step over. */
const float ceilingAndOneStep = std::nextafter (0.89125097f, 1.0f);

juce::AudioBuffer<float> impulseTrain (int numChannels)
{
    auto buffer = makeConstant (numChannels, signalLength, 0.0f);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < signalLength; i += 997)
            buffer.setSample (channel, i, (i / 997) % 2 == 0 ? 1.0f : -1.0f);

    return buffer;
}

/** A full-scale square of 100 Hz at 48 kHz. */
juce::AudioBuffer<float> fullScaleSquare (int numChannels)
{
    auto buffer = makeConstant (numChannels, signalLength, 1.0f);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < signalLength; ++i)
            if ((i / 240) % 2 == 1)
                buffer.setSample (channel, i, -1.0f);

    return buffer;
}

/** The largest magnitude in the buffer, or infinity when a sample is not finite. */
float worstSample (const juce::AudioBuffer<float>& buffer)
{
    float worst = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);
            worst = std::isfinite (sample) ? std::max (worst, std::abs (sample)) : INFINITY;
        }

    return worst;
}

class ChainSweep : public testing::TestWithParam<int> {};

TEST_P (ChainSweep, EveryTypeAndModeStaysFiniteUnderTheCeilingWithoutAllocating)
{
    const auto numChannels = GetParam();
    const auto channelSet = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    const juce::AudioBuffer<float> signals[] { makeNoise (numChannels, signalLength, 4.0f),
                                               impulseTrain (numChannels),
                                               fullScaleSquare (numChannels) };

    VortelinAudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (layout));

    // Every knob at its top (most feedback, most amount, all bite) but toast, whose saturation
    // would cap the level below the limiter; and +6 dB on top.
    for (const auto* id : knobParameterIds)
        setParameterPlain (processor.getValueTreeState(), id, 1.0f);

    setParameters (processor, { { "toast", 0.0f }, { "output", 6.0f } });

    float loudest = 0.0f;

    for (int breadType = 0; breadType < 13; ++breadType)
        for (int mode = 0; mode < 3; ++mode)
            for (int fillingType = 0; fillingType < 9; ++fillingType)
            {
                SCOPED_TRACE (testing::Message() << "bread " << breadType << ", mode " << mode
                                                 << ", filling " << fillingType);

                // Preparing takes the new types over at once, from silence, without a fade.
                setParameters (processor, { { "breadType", (float) breadType }, { "breadMode", (float) mode },
                                            { "fillingType", (float) fillingType } });
                processor.prepareToPlay (sampleRate, blockSize);

                for (const auto& signal : signals)
                {
                    auto buffer = signal;

                    {
                        ScopedAllocationCounter counter;
                        processInBlocks (processor, buffer, blockSize);
                        ASSERT_EQ (counter.count(), 0u);
                    }

                    const auto worst = worstSample (buffer);
                    ASSERT_LE (worst, ceilingAndOneStep);
                    loudest = std::max (loudest, worst);
                }
            }

    // The settings drive the chain into the limiter: the ceiling was really tested.
    EXPECT_GT (loudest, 0.85f);
}

INSTANTIATE_TEST_SUITE_P (StereoAndMono, ChainSweep, testing::Values (2, 1),
                          [] (const testing::TestParamInfo<int>& row) { return row.param == 2 ? "stereo" : "mono"; });
} // namespace
