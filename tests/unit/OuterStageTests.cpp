/*
 * Checks the processor's outer stage, which runs one of four effect types (filter, drive, chorus,
 * echo) over a buffer with three controls, the third acting as an amount. The stage keeps its own
 * memories: lowpass and drive state, two delay lines, a write index and an LFO phase. Those
 * memories persist across calls on the same stage, so tests that loop over types call resetDsp
 * first. The tests pin exact outputs and check that the state advances even when nothing is heard
 * (amount zero, no channels). They also check clamping, channel limits, and that unprepared or
 * empty calls change nothing.
 */
#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

namespace
{
    // Type numbers passed to processOuterStage, in the same order as the first four bread type
    // names checked in ParameterTests.
    enum { filter, drive, chorus, echo };

    class OuterStageTest : public ::testing::Test
    {
    protected:
        // Without prepareToPlay the stage leaves buffers and state untouched, as the last test
        // shows, so every fixture test starts prepared at sampleRate.
        void SetUp() override   { processor.prepareToPlay (sampleRate, 512); }

        // Always passes the fixture's one stage, so memories written by one call are read by the
        // next. Setting p3 to 0 passes the input through unchanged.
        void run (juce::AudioBuffer<float>& buffer, int type, float p1, float p2, float p3)
        {
            processor.processOuterStage (buffer, stage, type, p1, p2, p3);
        }

        // A unit sample at index 0 in both channels and zeros elsewhere, so a delayed copy shows
        // up as a single 1.0 at the delay's sample index.
        static juce::AudioBuffer<float> impulse (int numSamples)
        {
            auto buffer = makeConstant (2, numSamples, 0.0f);
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
            return buffer;
        }

        VortelinAudioProcessor processor;
        // A reference into the processor's first slot, so tests can read and plant writeIndex,
        // lfoPhase, the lowpass and drive memories and the delay lines directly.
        VortelinAudioProcessor::OuterStage& stage = processor.breadOneStage;
    };
}

// Noise covers all frequencies, so output being exactly 0.5 × input sample by sample shows the
// cutoff has no effect at shape 0.5.
TEST_F (OuterStageTest, FilterAtShapeHalfGivesHalfTheInputForAnyCutoff)
{
    for (const auto cut : { 0.0f, 0.3f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (cut);
        const auto input = makeNoise (2, 512, 1.0f);
        auto output = input;
        run (output, filter, cut, 0.5f, 1.0f);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (output.getSample (channel, i), 0.5f * input.getSample (channel, i), 1.0e-6f);
    }
}

// A bias of 1 or 0.77 must not leave an offset when the input is zero, at any drive setting.
TEST_F (OuterStageTest, DriveMapsSilenceToSilenceForAnyBias)
{
    for (const auto& [driveControl, bias] : { std::pair { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f }, { 1.0f, 0.77f } })
    {
        SCOPED_TRACE (testing::Message() << "drive " << driveControl << ", bias " << bias);
        auto buffer = makeConstant (2, 256, 0.0f);
        run (buffer, drive, driveControl, bias, 1.0f);
        expectSameAudio (buffer, makeConstant (2, 256, 0.0f));
    }
}

TEST_F (OuterStageTest, EchoDelaysBy25msAtTimeZeroAnd745msAtTimeOne)
{
    // 0.025 s and 0.745 s at 48 kHz: whole numbers of samples, so the impulse lands on one sample.
    for (const auto& [time, delaySamples] : { std::pair { 0.0f, 1200 }, { 1.0f, 35760 } })
    {
        SCOPED_TRACE (time);
        // Clears the delay lines, which otherwise still hold the previous case's impulse.
        processor.resetDsp();
        auto buffer = impulse (delaySamples + 100);
        run (buffer, echo, time, 0.0f, 1.0f);

        // With feedback 0 and amount 1 no dry signal is added, so sample 0 must read 0 and only
        // the delayed impulse may be non-zero.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (0, i), i == delaySamples ? 1.0f : 0.0f, 1.0e-6f) << "sample " << i;
    }
}

// Time 0 spaces repeats by 1200 samples (25 ms at 48 kHz). Feedback 1 scales each repeat by 0.82,
// giving 1, 0.82, 0.82², 0.82³ at 1200, 2400, 3600 and 4800, with silence between (sample 3000).
TEST_F (OuterStageTest, EchoAtFullFeedbackRepeatsWithGain082)
{
    auto buffer = impulse (5000);
    run (buffer, echo, 0.0f, 1.0f, 1.0f);

    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1200), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 2400), 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 3600), 0.82f * 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 4800), 0.82f * 0.82f * 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 3000), 0.0f);
}

TEST_F (OuterStageTest, ChorusDelaySweepsAroundSixPlus22msByFivems)
{
    // A ramp read through a linearly interpolated line gives back its own read position, so the
    // output shows the delay of every sample.
    constexpr float slope = 1.0e-4f;
    constexpr int numSamples = 6000;
    juce::AudioBuffer<float> buffer (1, numSamples);

    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, slope * (float) i);

    // Rate 0.5 gives an LFO of 0.04 + 2.5 × 0.5 = 1.29 cycles a second. The expected delay assumes
    // the phase starts at 0 and the sweep follows its sine.
    const auto rate = 0.5f;
    const auto lfoIncrement = (0.04 + 2.5 * rate) / sampleRate;
    run (buffer, chorus, rate, 1.0f, 1.0f);

    // The longest delay, 33 ms, is 1584 samples at 48 kHz, so reading from sample 1700 keeps every
    // read position inside the ramp. The 2e-6 tolerance is 0.02 samples of delay at this slope.
    for (int i = 1700; i < numSamples; i += 37)
    {
        const auto delayMs = 6.0 + 22.0 + 5.0 * std::sin (juce::MathConstants<double>::twoPi * lfoIncrement * i);
        ASSERT_NEAR (buffer.getSample (0, i), slope * ((float) i - (float) (delayMs * sampleRate / 1000.0)), 2.0e-6f)
            << "sample " << i;
    }
}

// At amount 0 the output must equal the input, yet every type still moves the write index and LFO
// and fills only its own memory, so turning the amount up later continues from a running state.
TEST_F (OuterStageTest, AmountZeroPassesTheInputWhileTheMemoriesMove)
{
    for (const auto type : { filter, drive, chorus, echo })
    {
        SCOPED_TRACE (type);
        processor.resetDsp();
        // A different seed per type gives each case its own noise.
        const auto input = makeNoise (2, 300, 1.0f, (unsigned) type + 1);
        auto output = input;
        run (output, type, 0.7f, 0.6f, 0.0f);

        expectSameAudio (output, input);
        EXPECT_EQ (stage.writeIndex, 300);
        // The control arrives as a float, so 0.7f is widened to match the processor's arithmetic:
        // 300 × 1.79 / 48000 ≈ 0.0112 cycles.
        EXPECT_NEAR (stage.lfoPhase, 300 * (0.04 + 2.5 * (double) 0.7f) / sampleRate, 1.0e-12);

        const auto usesLine = type == chorus || type == echo;
        EXPECT_EQ (stage.lowpassLeft != 0.0f && stage.lowpassRight != 0.0f, type == filter);
        EXPECT_EQ (stage.driveLeft != 0.0f && stage.driveRight != 0.0f, type == drive);
        // Nothing is read back yet, so the first slot holds the first input sample.
        EXPECT_EQ (stage.delayLeft[0], usesLine ? input.getSample (0, 0) : 0.0f);
        EXPECT_EQ (stage.delayRight[0], usesLine ? input.getSample (1, 0) : 0.0f);
    }
}

TEST_F (OuterStageTest, OnlyTheFirstTwoChannelsAreProcessed)
{
    for (const auto type : { filter, drive, chorus, echo })
    {
        SCOPED_TRACE (type);
        processor.resetDsp();
        // Non-zero sentinels in the right channel's memories reveal any write to them, or any
        // reset, by a mono call.
        stage.lowpassRight = 0.25f;
        stage.driveRight = -0.5f;
        stage.delayRight.write (10, 0.75f);

        const auto monoInput = makeNoise (1, 200, 1.0f);
        auto mono = monoInput;
        run (mono, type, 0.3f, 0.4f, 1.0f);

        EXPECT_EQ (stage.lowpassRight, 0.25f);
        EXPECT_EQ (stage.driveRight, -0.5f);
        EXPECT_EQ (stage.delayRight[10], 0.75f);
        // Slot 11 staying 0 shows the right line got no writes at all, not just a skipped slot 10.
        EXPECT_EQ (stage.delayRight[11], 0.0f);

        const auto threeChannelInput = makeNoise (3, 200, 1.0f);
        auto threeChannels = threeChannelInput;
        run (threeChannels, type, 0.3f, 0.4f, 1.0f);

        // A third channel must come back bit for bit, so only channels 0 and 1 are processed.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (threeChannels.getSample (2, i), threeChannelInput.getSample (2, i));
    }
}

// Amount 0 is used so the clamp is seen on passed-through input: 3 → 2, −3 → −2, −7.5 → −2, while
// 1.5 is left alone.
TEST_F (OuterStageTest, EveryProcessedSampleIsClampedToTwo)
{
    for (const auto type : { filter, drive, chorus, echo })
    {
        SCOPED_TRACE (type);
        juce::AudioBuffer<float> buffer (2, 2);
        buffer.setSample (0, 0, 3.0f);
        buffer.setSample (0, 1, -3.0f);
        buffer.setSample (1, 0, -7.5f);
        buffer.setSample (1, 1, 1.5f);
        run (buffer, type, 0.5f, 0.5f, 0.0f);

        EXPECT_EQ (buffer.getSample (0, 0), 2.0f);
        EXPECT_EQ (buffer.getSample (0, 1), -2.0f);
        EXPECT_EQ (buffer.getSample (1, 0), -2.0f);
        EXPECT_EQ (buffer.getSample (1, 1), 1.5f);
    }
}

TEST (OuterStage, ABlockWithoutChannelsKeepsTheStageInTime)
{
    // At 8000 Hz the lines hold 32000 samples, so 33000 samples wrap the write index once.
    VortelinAudioProcessor processor;
    processor.prepareToPlay (8000.0, 512);

    juce::AudioBuffer<float> noChannels (0, 33000);
    auto oneChannel = makeNoise (1, 33000, 0.5f);

    processor.processOuterStage (noChannels, processor.breadOneStage, chorus, 0.8f, 0.5f, 1.0f);
    processor.processOuterStage (oneChannel, processor.breadTwoStage, chorus, 0.8f, 0.5f, 1.0f);

    // 33000 samples on a 32000-sample line wrap once, leaving the index at 1000. A block without
    // channels still moves time exactly as a one-channel block does, so both slots stay aligned.
    EXPECT_EQ (processor.breadOneStage.writeIndex, 33000 - 32000);
    EXPECT_EQ (processor.breadOneStage.writeIndex, processor.breadTwoStage.writeIndex);
    EXPECT_EQ (processor.breadOneStage.lfoPhase, processor.breadTwoStage.lfoPhase);
    EXPECT_GT (processor.breadOneStage.lfoPhase, 0.0);
}

TEST (OuterStage, UnpreparedStagesAndEmptyBlocksChangeNothing)
{
    VortelinAudioProcessor unprepared;
    const auto input = makeNoise (2, 128, 1.0f);

    for (const auto type : { filter, drive, chorus, echo })
    {
        auto buffer = input;
        unprepared.processOuterStage (buffer, unprepared.breadOneStage, type, 0.5f, 0.5f, 1.0f);
        expectSameAudio (buffer, input);
        EXPECT_EQ (unprepared.breadOneStage.writeIndex, 0);
        EXPECT_EQ (unprepared.breadOneStage.lfoPhase, 0.0);
    }

    VortelinAudioProcessor prepared;
    prepared.prepareToPlay (sampleRate, 512);
    juce::AudioBuffer<float> empty (2, 0);
    prepared.processOuterStage (empty, prepared.breadOneStage, chorus, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ (prepared.breadOneStage.writeIndex, 0);
    EXPECT_EQ (prepared.breadOneStage.lfoPhase, 0.0);
}
