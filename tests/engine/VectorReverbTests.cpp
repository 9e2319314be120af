// The fast engine's reverb gives juce::dsp::Reverb's samples to the bit: for every parameter set,
// through glides, resets, blocks of any length, mono and stereo, at every rate the plug-in may
// be prepared for, with and without flush-to-zero. Every sample's bits are compared, so a single
// reordered addition or a fused multiply-add anywhere in the reverb fails these tests.

#include "AudioTestHelpers.h"
#include "dsp/Chain.h"
#include "dsp/VectorReverb.h"

#include <cstring>

using vortelinTests::makeNoise;
using vortelinTests::expectSameBits;

namespace
{
    using Parameters = juce::Reverb::Parameters;

    Parameters makeParameters (float roomSize, float damping, float wetLevel, float dryLevel, float width, float freezeMode)
    {
        Parameters parameters;
        parameters.roomSize = roomSize;
        parameters.damping = damping;
        parameters.wetLevel = wetLevel;
        parameters.dryLevel = dryLevel;
        parameters.width = width;
        parameters.freezeMode = freezeMode;
        return parameters;
    }

    /** Set one after another, a few blocks apart: each change starts a glide from wherever the
        last one had got to. Most leave out the dry signal, whose rounding would hide the wet
        signal's last bits. The ranges' ends, the filling's largest room, a frozen reverb, and
        JUCE's defaults. */
    const Parameters parameterSets[] {
        makeParameters (0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f),
        makeParameters (1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f),
        makeParameters (0.98f, 0.0f, 0.55f, 0.0f, 1.0f, 0.0f),
        makeParameters (0.3f, 0.7f, 0.2f, 0.0f, 0.25f, 1.0f),
        makeParameters (0.61f, 0.33f, 0.4f, 0.0f, 0.8f, 0.0f),
        Parameters(),
    };

    /** Block lengths in turn: single samples, lengths that leave a part of four over, and
        blocks longer than the reverb's working stretch. */
    constexpr int blockLengths[] { 512, 1, 3, 64, 65, 127, 7, 1000, 2, 256 };

    /** Input levels in turn: ordinary noise, and noise so quiet that the combs' damping filters
        and the all-passes work on subnormal numbers unless flushed. */
    constexpr float inputLevels[] { 0.5f, 1.0e-36f, 0.5f };

    struct RunCase
    {
        double sampleRate;
        int numChannels;
        bool flushToZero;
        bool wideLanes;
    };

    /** JUCE's reverb and ours, fed the same blocks for long enough that the longest comb wraps
        more than once at the rate. */
    void expectTheSameReverb (const RunCase& run)
    {
        juce::dsp::Reverb reference;
        reference.prepare ({ run.sampleRate, 512, 2 });
        VectorReverb reverb;
        reverb.allowWideLanes (run.wideLanes);
        reverb.setSampleRate (run.sampleRate);

        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;

        if (run.flushToZero)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();

        const auto longestComb = (int) run.sampleRate * (1617 + 23) / 44100;
        const auto totalLength = 3 * longestComb + 4096;
        unsigned block = 0;

        for (int done = 0; done < totalLength; ++block)
        {
            SCOPED_TRACE (testing::Message() << "block " << block << " at sample " << done);
            const auto length = blockLengths[block % std::size (blockLengths)];
            const auto level = inputLevels[(size_t) (3 * done / totalLength)];
            auto actual = makeNoise (run.numChannels, length, level, block + 1);
            auto expected = actual;

            if (block % 3 == 0)
            {
                const auto& parameters = parameterSets[(block / 3) % std::size (parameterSets)];
                reference.setParameters (parameters);
                reverb.setParameters (parameters);
            }

            if (block == 40)
            {
                reference.reset();
                reverb.reset();
            }

            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

            if (run.numChannels == 2)
                reverb.processStereo (actual.getWritePointer (0), actual.getWritePointer (1), length);
            else
                reverb.processMono (actual.getWritePointer (0), length);

            expectSameBits (actual, expected);

            if (testing::Test::HasFatalFailure())
                return;

            done += length;
        }
    }
}

// Where the CPU has AVX the reverb's combs run in its wider registers unless told not to, so
// both ways are held to JUCE's samples.
TEST (VectorReverb, GivesJucesReverbsSamplesToTheBit)
{
    for (const auto wideLanes : { false, true })
        for (const auto sampleRate : { 8000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 768000.0 })
            for (const auto numChannels : { 1, 2 })
                for (const auto flushToZero : { true, false })
                {
                    SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << numChannels << " channel(s)"
                                                     << (flushToZero ? ", flushing to zero" : "")
                                                     << (wideLanes ? ", wide lanes where the CPU has them" : ", SSE2 lanes"));
                    expectTheSameReverb ({ sampleRate, numChannels, flushToZero, wideLanes });

                    if (testing::Test::HasFatalFailure())
                        return;
                }
}

// The engine's reverbs, through the chain: with reverb breads and a reverb filling every stage
// is a reverb, so the fast chain must give the plain chain's samples to the bit, in each bread
// mode, at the host rates, as the knobs glide, over resets, split blocks and mono blocks. With a
// lo-fi filling, Bread 1 runs JUCE's reverb in both and Bread 2 ours against JUCE's.

namespace
{
    struct KnobSet
    {
        BreadControls breadOne, breadTwo;
        FillingControls filling;
    };

    const KnobSet knobSets[] {
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { { 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 0.3f }, { 1.0f, 0.0f, 1.0f, 1.0f } },
        { { 1.0f, 0.0f, 0.2f }, { 0.2f, 0.9f, 1.0f }, { 0.0f, 1.0f, 0.0f, 0.1f } },
        { { 0.79f, 0.21f, 0.76f }, { 0.27f, 0.61f, 0.66f }, { 0.63f, 0.24f, 0.57f, 0.45f } },
    };

    Chain::Settings settingsFor (BreadMode mode, FillingType fillingType, const KnobSet& knobs)
    {
        Chain::Settings settings;
        settings.breadType = BreadType::reverb;
        settings.breadMode = mode;
        settings.fillingType = fillingType;
        settings.breadOne = knobs.breadOne;
        settings.breadTwo = knobs.breadTwo;
        settings.filling = knobs.filling;
        return settings;
    }
}

TEST (VectorReverb, TheFastChainsReverbsGiveThePlainChainsSamples)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto mode : { BreadMode::link, BreadMode::mirror, BreadMode::free })
            for (const auto fillingType : { FillingType::reverb, FillingType::lofi })
            {
                SCOPED_TRACE (testing::Message() << sampleRate << " Hz, mode " << (int) mode << ", filling " << (int) fillingType);
                Chain fast, plain;
                fast.prepare (sampleRate, 512);
                plain.prepare (sampleRate, 512);
                const juce::ScopedNoDenormals noDenormals;

                for (unsigned block = 0; block < 48; ++block)
                {
                    SCOPED_TRACE (testing::Message() << "block " << block);
                    const auto settings = settingsFor (mode, fillingType, knobSets[(block / 5) % std::size (knobSets)]);
                    const auto numChannels = block % 7 == 6 ? 1 : 2;
                    auto actual = makeNoise (numChannels, blockLengths[block % std::size (blockLengths)], 0.5f, block + 1);
                    auto expected = actual;

                    if (block == 30)
                    {
                        fast.reset();
                        plain.reset();
                    }

                    fast.process<FastArithmetic> (actual, settings);
                    plain.process<PlainArithmetic> (expected, settings);
                    expectSameBits (actual, expected);

                    if (testing::Test::HasFatalFailure())
                        return;
                }
            }
}
