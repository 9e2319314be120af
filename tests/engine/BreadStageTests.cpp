/*
 * Tests BreadStage with the four types listed in breadStageTypes, each driven by three controls:
 * first, second and amount. The fixture prepares a stage at 48 kHz and runs blocks through it.
 * getMemory exposes the stage's write index, LFO phase, filter and drive states and delay lines,
 * so the tests can check what moved as well as what was heard. The cases cover exact outputs at
 * chosen settings, clamping, channel handling, unprepared stages and empty blocks, and whether a
 * change of control or rate reaches the next block.
 */
#include "FillingTestSupport.h"
#include "dsp/BreadStage.h"

using namespace vortelinTests;

namespace
{
    constexpr double sampleRate = 48000.0;

    class BreadStageTest : public ::testing::Test
    {
    protected:
        void SetUp() override   { stage.prepare (sampleRate); }

        void run (juce::AudioBuffer<float>& buffer, BreadType type, float first, float second, float amount)
        {
            stage.process (buffer, type, { first, second, amount });
        }

        const BreadStage::Memory& memory() const   { return stage.getMemory(); }

        static juce::AudioBuffer<float> impulse (int numSamples)
        {
            // Silent apart from the first sample on both channels, so any nonzero output sample
            // shows where, and at what gain, that first sample landed.
            auto buffer = makeConstant (2, numSamples, 0.0f);
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
            return buffer;
        }

        BreadStage stage;
    };

    // The loops below repeat each check once for each of these four types.
    constexpr BreadType breadStageTypes[] { BreadType::filter, BreadType::drive, BreadType::chorus, BreadType::echo };
}

TEST_F (BreadStageTest, FilterAtShapeHalfGivesHalfTheInputForAnyCutoff)
{
    for (const auto cut : { 0.0f, 0.3f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (cut);
        const auto input = makeNoise (2, 512, 1.0f);
        auto output = input;
        // For the filter, first is the cutoff and second is the shape; amount 1 applies the effect
        // fully.
        run (output, BreadType::filter, cut, 0.5f, 1.0f);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (output.getSample (channel, i), 0.5f * input.getSample (channel, i), 1.0e-6f);
    }
}

TEST_F (BreadStageTest, DriveMapsSilenceToSilenceForAnyBias)
{
    // The pairs cover no drive, half drive and full drive, with biases at zero and away from it.
    // The output must stay exactly zero, so no bias may leave an offset on silence.
    for (const auto& [driveControl, bias] : { std::pair { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f }, { 1.0f, 0.77f } })
    {
        SCOPED_TRACE (testing::Message() << "BreadType::drive " << driveControl << ", bias " << bias);
        auto buffer = makeConstant (2, 256, 0.0f);
        run (buffer, BreadType::drive, driveControl, bias, 1.0f);
        expectSameAudio (buffer, makeConstant (2, 256, 0.0f));
    }
}

TEST_F (BreadStageTest, EchoDelaysBy25msAtTimeZeroAnd745msAtTimeOne)
{
    // 0.025 s and 0.745 s at 48 kHz: whole numbers of samples, so the impulse lands on one sample.
    for (const auto& [time, delaySamples] : { std::pair { 0.0f, 1200 }, { 1.0f, 35760 } })
    {
        SCOPED_TRACE (time);
        // The reset clears the line between the two delays, so the first run's impulse cannot turn
        // up in the second.
        stage.reset();
        // The buffer runs 100 samples past the expected delay so that the echo falls inside it.
        // Second at 0 means no repeats, so exactly one sample is nonzero.
        auto buffer = impulse (delaySamples + 100);
        run (buffer, BreadType::echo, time, 0.0f, 1.0f);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (0, i), i == delaySamples ? 1.0f : 0.0f, 1.0e-6f) << "sample " << i;
    }
}

TEST_F (BreadStageTest, EchoAtFullFeedbackRepeatsWithGain082)
{
    auto buffer = impulse (5000);
    run (buffer, BreadType::echo, 0.0f, 1.0f, 1.0f);

    // At time 0 the first echo lands at 1200 samples with gain 1. Each repeat follows 1200 samples
    // later, scaled by 0.82: 0.82 at 2400, 0.6724 at 3600, about 0.5514 at 4800. Sample 3000 lies
    // between repeats and must be silent, and both channels follow the same pattern.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1200), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 2400), 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 3600), 0.82f * 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 4800), 0.82f * 0.82f * 0.82f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 3000), 0.0f);
}

TEST_F (BreadStageTest, ChorusDelaySweepsAroundSixPlus22msByFivems)
{
    // A ramp read through a linearly interpolated line gives back its own read position, so the
    // output shows the delay of every sample.
    constexpr float slope = 1.0e-4f;
    constexpr int numSamples = 6000;
    juce::AudioBuffer<float> buffer (1, numSamples);

    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, slope * (float) i);

    const auto rate = 0.5f;
    // Rate 0.5 gives 0.04 + 2.5 × 0.5 = 1.29 Hz. Dividing by the sample rate gives the LFO's
    // cycles per sample.
    const auto lfoIncrement = (0.04 + 2.5 * rate) / sampleRate;
    run (buffer, BreadType::chorus, rate, 1.0f, 1.0f);

    // The delay swings between 23 and 33 ms, that is 1104 to 1584 samples. Starting at 1700 means
    // every read position lies inside the ramp, and the step of 37 samples spreads the checks over
    // the sweep.
    for (int i = 1700; i < numSamples; i += 37)
    {
        // The expected output is the ramp's value at i minus the delay in samples. At LFO phase
        // zero, for example, the delay is 28 ms, which is 1344 samples.
        const auto delayMs = 6.0 + 22.0 + 5.0 * std::sin (juce::MathConstants<double>::twoPi * lfoIncrement * i);
        ASSERT_NEAR (buffer.getSample (0, i), slope * ((float) i - (float) (delayMs * sampleRate / 1000.0)), 2.0e-6f)
            << "sample " << i;
    }
}

TEST_F (BreadStageTest, AmountZeroPassesTheInputWhileTheMemoriesMove)
{
    for (const auto type : breadStageTypes)
    {
        SCOPED_TRACE ((int) type);
        stage.reset();
        // A different seed per type, so each type is fed different noise.
        const auto input = makeNoise (2, 300, 1.0f, (unsigned) type + 1u);
        auto output = input;
        run (output, type, 0.7f, 0.6f, 0.0f);

        expectSameAudio (output, input);
        // With no wrap yet, 300 samples move the write index from 0 to 300. The LFO moves at (0.04
        // + 2.5 × 0.7) Hz, which is 1.79 Hz, so 300 samples give about 0.0112 cycles. This holds
        // for every type, even with amount at zero.
        EXPECT_EQ (memory().writeIndex, 300);
        EXPECT_NEAR (memory().lfoPhase, 300 * (0.04 + 2.5 * (double) 0.7f) / sampleRate, 1.0e-12);

        const auto usesLine = type == BreadType::chorus || type == BreadType::echo;
        // Each state is nonzero only for its own type: the lowpass for the filter, the drive state
        // for the drive, and the lines for chorus and echo.
        EXPECT_EQ (memory().lowpassLeft != 0.0f && memory().lowpassRight != 0.0f, type == BreadType::filter);
        EXPECT_EQ (memory().driveLeft != 0.0f && memory().driveRight != 0.0f, type == BreadType::drive);
        // Nothing is read back yet, so the first slot holds the first input sample.
        EXPECT_EQ (memory().delayLeft[0], usesLine ? input.getSample (0, 0) : 0.0f);
        EXPECT_EQ (memory().delayRight[0], usesLine ? input.getSample (1, 0) : 0.0f);
    }
}

TEST_F (BreadStageTest, EveryProcessedSampleIsClampedToTwo)
{
    for (const auto type : breadStageTypes)
    {
        SCOPED_TRACE ((int) type);
        juce::AudioBuffer<float> buffer (2, 2);
        buffer.setSample (0, 0, 3.0f);
        buffer.setSample (0, 1, -3.0f);
        buffer.setSample (1, 0, -7.5f);
        buffer.setSample (1, 1, 1.5f);
        // Amount is zero, yet samples beyond ±2 still come out at ±2, so the clamp applies
        // whatever the mix. 1.5 is inside the range and passes unchanged.
        run (buffer, type, 0.5f, 0.5f, 0.0f);

        EXPECT_EQ (buffer.getSample (0, 0), 2.0f);
        EXPECT_EQ (buffer.getSample (0, 1), -2.0f);
        EXPECT_EQ (buffer.getSample (1, 0), -2.0f);
        EXPECT_EQ (buffer.getSample (1, 1), 1.5f);
    }
}

TEST_F (BreadStageTest, OnlyTheFirstTwoChannelsAreProcessed)
{
    for (const auto type : breadStageTypes)
    {
        SCOPED_TRACE ((int) type);
        stage.reset();
        auto stereo = makeNoise (2, 200, 1.0f, 3);
        run (stereo, type, 0.3f, 0.4f, 1.0f);

        // The right-channel states are saved after a stereo block. The mono block that follows
        // must leave them untouched, which is checked over the first 400 line slots.
        const auto lowpassRight = memory().lowpassRight;
        const auto driveRight = memory().driveRight;
        std::vector<float> delayRight;

        for (size_t i = 0; i < 400; ++i)
            delayRight.push_back (memory().delayRight[i]);

        auto mono = makeNoise (1, 200, 1.0f);
        run (mono, type, 0.3f, 0.4f, 1.0f);

        EXPECT_EQ (memory().lowpassRight, lowpassRight);
        EXPECT_EQ (memory().driveRight, driveRight);

        for (size_t i = 0; i < delayRight.size(); ++i)
            ASSERT_EQ (memory().delayRight[i], delayRight[i]) << "index " << i;

        const auto threeChannelInput = makeNoise (3, 200, 1.0f);
        auto threeChannels = threeChannelInput;
        run (threeChannels, type, 0.3f, 0.4f, 1.0f);

        // The third channel must come back exactly as it went in.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (threeChannels.getSample (2, i), threeChannelInput.getSample (2, i));
    }
}

TEST (BreadStage, ABlockWithoutChannelsKeepsTheStageInTime)
{
    // At 8000 Hz the lines hold 32000 samples, so 33000 samples wrap the write index once.
    BreadStage withoutChannels, withOneChannel;
    withoutChannels.prepare (8000.0);
    withOneChannel.prepare (8000.0);

    // No channels but 33000 samples: this must move the index and the LFO exactly as a one-channel
    // block of the same length does.
    juce::AudioBuffer<float> noChannels (0, 33000);
    auto oneChannel = makeNoise (1, 33000, 0.5f);

    withoutChannels.process (noChannels, BreadType::chorus, { 0.8f, 0.5f, 1.0f });
    withOneChannel.process (oneChannel, BreadType::chorus, { 0.8f, 0.5f, 1.0f });

    // 33000 - 32000 = 1000, the index after one wrap.
    EXPECT_EQ (withoutChannels.getMemory().writeIndex, 33000 - 32000);
    EXPECT_EQ (withoutChannels.getMemory().writeIndex, withOneChannel.getMemory().writeIndex);
    EXPECT_EQ (withoutChannels.getMemory().lfoPhase, withOneChannel.getMemory().lfoPhase);
    EXPECT_GT (withoutChannels.getMemory().lfoPhase, 0.0);
}

TEST (BreadStage, UnpreparedStagesAndEmptyBlocksChangeNothing)
{
    BreadStage unprepared;
    const auto input = makeNoise (2, 128, 1.0f);

    for (const auto type : breadStageTypes)
    {
        auto buffer = input;
        // Without prepare, every type leaves both the audio and the memory untouched.
        unprepared.process (buffer, type, { 0.5f, 0.5f, 1.0f });
        expectSameAudio (buffer, input);
        EXPECT_EQ (unprepared.getMemory().writeIndex, 0);
        EXPECT_EQ (unprepared.getMemory().lfoPhase, 0.0);
    }

    BreadStage prepared;
    prepared.prepare (sampleRate);
    // A prepared stage given zero samples moves neither the index nor the phase.
    juce::AudioBuffer<float> empty (2, 0);
    prepared.process (empty, BreadType::chorus, { 0.5f, 0.5f, 1.0f });
    EXPECT_EQ (prepared.getMemory().writeIndex, 0);
    EXPECT_EQ (prepared.getMemory().lfoPhase, 0.0);
}

// Every type reads its controls and the rate afresh whenever they change: a change of one control
// between two blocks, or a new rate, must reach the next block (its sound, or for the echo's
// feedback what it writes into the lines) however long things stood still.
TEST (BreadStage, EachChangeOfAControlOrTheRateTakesEffectAtTheNextBlock)
{
    const BreadControls standing { 0.4f, 0.7f, 0.9f };
    // Pointers to members let one loop move each control in turn.
    float BreadControls::* const controls[] { &BreadControls::first, &BreadControls::second, &BreadControls::amount };

    for (const auto type : breadStageTypes)
        for (const auto control : controls)
        {
            SCOPED_TRACE (testing::Message() << typeInfo (type).name << ", control " << (&(standing.*control) - &standing.first));
            BreadStage changed, unchanged;
            changed.prepare (sampleRate);
            unchanged.prepare (sampleRate);

            // 170 ms of history, so that the echo has something to read at either delay.
            for (unsigned block = 0; block < 8; ++block)
            {
                auto audio = makeNoise (2, 1024, 0.8f, block + 1);
                auto copy = audio;
                changed.process (audio, type, standing);
                unchanged.process (copy, type, standing);
            }

            auto moved = standing;
            // Each control moves by 0.1; for example, first goes from 0.4 to 0.5 and amount from
            // 0.9 to 1.0.
            moved.*control += 0.1f;
            auto afterChange = makeNoise (2, 256, 0.8f, 9);
            auto afterNoChange = afterChange;
            changed.process (afterChange, type, moved);
            unchanged.process (afterNoChange, type, standing);

            // The echo's feedback may change only what is written into the lines, so a difference
            // in the left line counts as much as one in the audio. A result of zero or more is
            // taken as a difference found.
            const auto linesDiffer = fillingtests::firstDifference (changed.getMemory().delayLeft, unchanged.getMemory().delayLeft) >= 0;
            EXPECT_TRUE (largestDifference (afterChange, afterNoChange) > 0.0f || linesDiffer);
        }

    // A stage that has processed audio and is then prepared at a new rate must sound exactly like
    // a fresh stage prepared at that rate. No earlier state may outlast prepare.
    for (const auto type : breadStageTypes)
    {
        SCOPED_TRACE (typeInfo (type).name);
        BreadStage moved, fresh;
        moved.prepare (sampleRate);
        auto before = makeNoise (2, 256, 0.8f, 3);
        moved.process (before, type, standing);

        // At 96 kHz, twice the first rate.
        moved.prepare (2.0 * sampleRate);
        fresh.prepare (2.0 * sampleRate);
        auto afterMove = makeNoise (2, 4096, 0.8f, 4);
        auto afterFresh = afterMove;
        moved.process (afterMove, type, standing);
        fresh.process (afterFresh, type, standing);
        expectSameAudio (afterMove, afterFresh);
    }
}
