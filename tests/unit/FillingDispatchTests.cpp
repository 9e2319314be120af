/*
 * Checks how processFilling dispatches on the filling type and what each call leaves in a
 * FillingState. An unprepared processor passes every type through and records nothing. The
 * oscillator types clear their shared fields only when they take over from another type, which
 * lastType tracks. The reverb type maps its four controls onto juce::dsp::Reverb parameters and
 * matches that reverb sample for sample.
 */
#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

namespace
{
    // Local names for the type numbers 0 to 8 in dispatch order; the tests rely on that order,
    // treating ringMod and every type after it as the oscillator types.
    enum { granular, reverb, delay, lofi, smear, ringMod, wavefold, resonator, orbit };

    /** Gives the oscillator types' shared fields values that a fresh start would not have. */
    void stirOscillatorState (VortelinAudioProcessor::FillingState& state)
    {
        // Every value differs from zero, so oscillatorStateIsFresh can only pass again if the
        // dispatch cleared these fields.
        state.oscPhase = 0.25;
        state.resonatorIndex = 7;
        state.lowpassState[0] = 0.5f;
        state.lowpassState[1] = -0.5f;
        state.resonatorLeft.write (3, 0.9f);
        state.resonatorRight.write (4, -0.9f);
    }

    bool oscillatorStateIsFresh (const VortelinAudioProcessor::FillingState& state)
    {
        // Reads back exactly the slots stirOscillatorState wrote (index 3 on the left line, 4 on
        // the right), so the pair detects clearing of those fields only.
        return state.oscPhase == 0.0 && state.resonatorIndex == 0
            && state.lowpassState[0] == 0.0f && state.lowpassState[1] == 0.0f
            && state.resonatorLeft[3] == 0.0f && state.resonatorRight[4] == 0.0f;
    }
}

TEST (FillingDispatch, UnpreparedRecordsLeaveEveryTypeUnchanged)
{
    VortelinAudioProcessor processor;
    const auto input = makeNoise (2, 256, 1.0f);

    for (int type = 0; type < 9; ++type)
    {
        SCOPED_TRACE (type);
        auto buffer = input;
        processor.processFilling (buffer, processor.fillingState, type, 0.5f, 0.5f, 0.5f, 1.0f);
        expectSameAudio (buffer, input);
        EXPECT_EQ (processor.fillingState.lastType, -1);
    }
}

TEST (FillingDispatch, OscillatorTypesStartFromSilenceWhenTheyTakeOver)
{
    // Empty blocks: the dispatch alone decides what is cleared.
    struct Step { int type; bool startsFresh; };
    // Each row is read as follows: an oscillator type starts fresh after any other type but not
    // when it repeats (resonator after resonator). The other types never clear and leave lastType
    // at -1, so the next oscillator type counts as taking over.
    const std::vector<std::vector<Step>> sequences {
        { { wavefold, true }, { resonator, true }, { wavefold, true } },
        { { resonator, true }, { resonator, false }, { orbit, true }, { ringMod, true } },
        { { resonator, true }, { granular, false }, { resonator, true } },
        { { orbit, true }, { reverb, false }, { smear, false }, { orbit, true } },
    };

    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    auto& state = processor.fillingState;
    juce::AudioBuffer<float> empty (2, 0);

    for (const auto& sequence : sequences)
    {
        // Each sequence begins after resetDsp, and its first step is expected to start fresh.
        processor.resetDsp();

        for (size_t s = 0; s < sequence.size(); ++s)
        {
            SCOPED_TRACE (testing::Message() << "step " << s << ", type " << sequence[s].type);
            stirOscillatorState (state);
            processor.processFilling (empty, state, sequence[s].type, 0.5f, 0.5f, 0.5f, 1.0f);

            EXPECT_EQ (oscillatorStateIsFresh (state), sequence[s].startsFresh);
            EXPECT_EQ (state.lastType, sequence[s].type >= ringMod ? sequence[s].type : -1);
        }
    }
}

TEST (FillingDispatch, ReverbControlsSetTheReverbParameters)
{
    struct Case { float c1, c2, c3, c4; float roomSize, damping, wetLevel, dryLevel, width; };
    // Traced from these rows: roomSize = 0.25 + 0.73 c1, damping = 1 - c2, width = 0.25 + 0.75 c3,
    // wetLevel = 0.55 c4, dryLevel = 1 - 0.35 c4; the third row gives 0.615, 0.7, 0.625, 0.11 and
    // 0.93.
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, 0.0f,   0.25f,  1.0f, 0.0f,   1.0f,   0.25f },
        { 1.0f, 1.0f, 1.0f, 1.0f,   0.98f,  0.0f, 0.55f,  0.65f,  1.0f },
        { 0.5f, 0.3f, 0.5f, 0.2f,   0.615f, 0.7f, 0.11f,  0.93f,  0.625f },
    };

    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.c1 << " " << c.c2 << " " << c.c3 << " " << c.c4);
        auto buffer = makeNoise (2, 64, 0.5f);
        processor.processFilling (buffer, processor.fillingState, reverb, c.c1, c.c2, c.c3, c.c4);

        const auto& parameters = processor.fillingState.reverb.getParameters();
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
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, 256);

        juce::dsp::Reverb reference;
        // Prepared for two channels even when the block is mono; the filling's output must still
        // match it exactly.
        reference.prepare ({ sampleRate, 256, 2 });
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.25f + 0.73f * 0.6f;
        parameters.damping = 1.0f - 0.4f;
        parameters.wetLevel = 0.55f * 0.9f;
        parameters.dryLevel = 1.0f - 0.35f * 0.9f;
        parameters.width = 0.25f + 0.75f * 0.3f;
        parameters.freezeMode = 0.0f;

        // Twenty consecutive blocks go through the same two reverbs, so the tails carried from
        // block to block must match as well.
        for (unsigned block = 0; block < 20; ++block)
        {
            auto actual = makeNoise (numChannels, 256, 0.5f, block + 1);
            auto expected = actual;

            processor.processFilling (actual, processor.fillingState, reverb, 0.6f, 0.4f, 0.3f, 0.9f);
            reference.setParameters (parameters);
            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));

            expectSameAudio (actual, expected);
        }
    }
}

TEST (FillingDispatch, ReverbLeavesABlockOfThreeChannelsAlone)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    const auto input = makeNoise (3, 256, 0.5f);
    auto buffer = input;

    // Three channels leave the audio as it was, yet the parameters are still set from the
    // controls: c1 = 1 gives roomSize 0.25 + 0.73 = 0.98.
    processor.processFilling (buffer, processor.fillingState, reverb, 1.0f, 0.0f, 0.0f, 1.0f);

    expectSameAudio (buffer, input);
    EXPECT_FLOAT_EQ (processor.fillingState.reverb.getParameters().roomSize, 0.98f);
}
