/*
 * Checks how FillingState::process routes a block to each filling type. An unprepared record
 * returns every type's input untouched. An oscillator type starts from silence when it takes over
 * from any other type, while the other families leave the oscillator memory alone and set its
 * lastType back to -1. The reverb type maps the four controls onto juce::Reverb parameters,
 * matches juce::dsp::Reverb for one or two channels, and leaves a three-channel block alone.
 */
#include "FillingTestSupport.h"

using namespace fillingtests;

namespace
{
    constexpr double sampleRate = 48000.0;
    // Shared by every step and by freshOutput, so any difference from freshOutput can only come
    // from state carried over.
    const FillingControls controls { 0.7f, 0.8f, 0.3f, 1.0f };

    /** What an oscillator type gives for the block when it starts from silence. */
    juce::AudioBuffer<float> freshOutput (FillingType type, const juce::AudioBuffer<float>& input)
    {
        // A new record for each call, prepared like the one under test, so its output is what a
        // fresh start gives.
        FillingState fresh;
        fresh.prepare (sampleRate, 256);
        auto output = input;
        fresh.process (output, type, controls);
        return output;
    }

    bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Compares exact sample values. It takes a's channel and sample counts and assumes b has
        // at least as many.
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (channel, i) != b.getSample (channel, i))
                    return false;

        return true;
    }
}

TEST (FillingDispatch, UnpreparedRecordsLeaveEveryTypeUnchanged)
{
    FillingState state;
    const auto input = makeNoise (2, 256, 1.0f);

    for (int type = 0; type < numFillingTypes; ++type)
    {
        SCOPED_TRACE (type);
        auto buffer = input;
        state.process (buffer, (FillingType) type, { 0.5f, 0.5f, 0.5f, 1.0f });
        expectSameAudio (buffer, input);
        // An unprepared record never records a type.
        EXPECT_EQ (oscillatorOf (state).lastType, -1);
    }
}

TEST (FillingDispatch, OscillatorTypesStartFromSilenceWhenTheyTakeOver)
{
    // Each step runs a block of noise; an oscillator type that starts fresh gives exactly what a
    // new engine gives, one that carries on does not, and the other families leave its memory be.
    struct Step { FillingType type; bool startsFresh; };
    // In the second sequence, the repeated resonator step carries on, so its output differs from a
    // fresh start. In the third, granular leaves the oscillator memory untouched but sets lastType
    // to -1, so the following resonator step starts fresh again.
    const std::vector<std::vector<Step>> sequences {
        { { FillingType::wavefold, true }, { FillingType::resonator, true }, { FillingType::wavefold, true } },
        { { FillingType::resonator, true }, { FillingType::resonator, false }, { FillingType::orbit, true }, { FillingType::ringMod, true } },
        { { FillingType::resonator, true }, { FillingType::granular, false }, { FillingType::resonator, true } },
        { { FillingType::orbit, true }, { FillingType::reverb, false }, { FillingType::smear, false }, { FillingType::orbit, true } },
    };

    FillingState state;
    state.prepare (sampleRate, 256);

    for (const auto& sequence : sequences)
    {
        // Each sequence begins from the same reset state, whatever the previous sequence left
        // behind.
        state.reset();

        for (size_t s = 0; s < sequence.size(); ++s)
        {
            const auto type = sequence[s].type;
            SCOPED_TRACE (testing::Message() << "step " << s << ", type " << (int) type);

            // Seed s + 1 gives each step different noise.
            const auto input = makeNoise (2, 256, 0.8f, (unsigned) s + 1);
            auto output = input;
            // A copy of the oscillator memory taken before the step, used to show that a
            // non-oscillator type left it alone.
            const auto before = oscillatorOf (state);
            state.process (output, type, controls);

            if (typeInfo (type).family == StageFamily::oscillator)
            {
                EXPECT_EQ (sameAudio (output, freshOutput (type, input)), sequence[s].startsFresh);
                EXPECT_EQ (oscillatorOf (state).lastType, (int) type);
            }
            else
            {
                EXPECT_EQ (oscillatorOf (state).oscPhase, before.oscPhase);
                EXPECT_EQ (oscillatorOf (state).resonatorIndex, before.resonatorIndex);
                EXPECT_EQ (-1, firstDifference (oscillatorOf (state).resonatorLeft, before.resonatorLeft));
                EXPECT_EQ (oscillatorOf (state).lastType, -1);
            }
        }
    }
}

TEST (FillingDispatch, ReverbControlsSetTheReverbParameters)
{
    struct Case { float c1, c2, c3, c4; float roomSize, damping, wetLevel, dryLevel, width; };
    // The rows give roomSize = 0.25 + 0.73·c1, damping = 1 - c2, width = 0.25 + 0.75·c3, wetLevel
    // = 0.55·c4 and dryLevel = 1 - 0.35·c4. In the third row, c4 = 0.2 gives wet 0.11 and dry
    // 0.93, and c3 = 0.5 gives width 0.625.
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, 0.0f,   0.25f,  1.0f, 0.0f,   1.0f,   0.25f },
        { 1.0f, 1.0f, 1.0f, 1.0f,   0.98f,  0.0f, 0.55f,  0.65f,  1.0f },
        { 0.5f, 0.3f, 0.5f, 0.2f,   0.615f, 0.7f, 0.11f,  0.93f,  0.625f },
    };

    FillingState state;
    state.prepare (sampleRate, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.c1 << " " << c.c2 << " " << c.c3 << " " << c.c4);
        auto buffer = makeNoise (2, 64, 0.5f);
        state.process (buffer, FillingType::reverb, { c.c1, c.c2, c.c3, c.c4 });

        const auto& parameters = state.getReverb().getParameters();
        EXPECT_FLOAT_EQ (parameters.roomSize, c.roomSize);
        EXPECT_FLOAT_EQ (parameters.damping, c.damping);
        EXPECT_FLOAT_EQ (parameters.wetLevel, c.wetLevel);
        EXPECT_FLOAT_EQ (parameters.dryLevel, c.dryLevel);
        EXPECT_FLOAT_EQ (parameters.width, c.width);
        EXPECT_EQ (parameters.freezeMode, 0.0f);
    }
}

TEST (FillingDispatch, ReverbIsJucesReverbOnMonoAndStereoBlocks)
{
    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        FillingState state;
        state.prepare (sampleRate, 256);

        juce::dsp::Reverb reference;
        reference.prepare ({ sampleRate, 256, 2 });
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.25f + 0.73f * 0.6f;
        parameters.damping = 1.0f - 0.4f;
        parameters.wetLevel = 0.55f * 0.9f;
        parameters.dryLevel = 1.0f - 0.35f * 0.9f;
        parameters.width = 0.25f + 0.75f * 0.3f;
        parameters.freezeMode = 0.0f;

        // Twenty consecutive blocks, so the reverb's tail carried from block to block is compared
        // as well as each block's start.
        for (unsigned block = 0; block < 20; ++block)
        {
            auto actual = makeNoise (numChannels, 256, 0.5f, block + 1);
            auto expected = actual;

            state.process (actual, FillingType::reverb, { 0.6f, 0.4f, 0.3f, 0.9f });
            reference.setParameters (parameters);
            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

            expectSameAudio (actual, expected);
        }
    }
}

TEST (FillingDispatch, ReverbLeavesABlockOfThreeChannelsAlone)
{
    FillingState state;
    state.prepare (sampleRate, 256);
    const auto input = makeNoise (3, 256, 0.5f);
    auto buffer = input;

    // The audio is left as it was, yet the parameters were still set: c1 = 1 gives roomSize 0.98.
    state.process (buffer, FillingType::reverb, { 1.0f, 0.0f, 0.0f, 1.0f });

    expectSameAudio (buffer, input);
    EXPECT_FLOAT_EQ (state.getReverb().getParameters().roomSize, 0.98f);
}
