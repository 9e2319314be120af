/*
 * Drives the processor's block processing end to end at 48 kHz and checks how the engine takes in
 * parameters. It covers unprepared and empty blocks, long blocks cut to the prepared size, and
 * small knob moves taken over at once. Large changes fade the signal out over 720 samples, clear
 * the chain and fade back in over 5760. It also covers the output gain's glide, bite at 0 and 1,
 * the limiter's ceiling and recovery, and the meter peaks. PipelineTest applies a shared baseline
 * in SetUp, and each test makes its own changes before calling prepare.
 */
#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

namespace
{
    // Samples are checked against this linear ceiling, with one float step of room above it.
    constexpr float limiterCeiling = 0.89125097f;
    constexpr int fadeOutSamples = 720;   // 15 ms at 48 kHz
    constexpr int fadeInSamples = 5760;   // 120 ms at 48 kHz

    /** A filter bread and a delay filling; each test changes what it needs before preparing. */
    void applyTestSettings (VortelinAudioProcessor& processor)
    {
        // Only the left knobs are set, so the right knobs keep whatever value they had; a test
        // that moves a right knob sets its start value first, as
        // LargeChangesStartTheFadeAndClearCycle does with right3.
        setParameters (processor, { { "breadType", 0 }, { "breadMode", 0 }, { "fillingType", 2 },
                                    { "left1", 0.5f }, { "left2", 0.5f }, { "left3", 0.5f },
                                    { "fill1", 0.5f }, { "fill2", 0.5f }, { "fill3", 0.5f }, { "fill4", 0.5f },
                                    { "toast", 0.2f }, { "bite", 0.8f }, { "output", 0.0f } });
    }

    /** Prepared at 48 kHz for blocks of up to 256 samples. */
    class PipelineTest : public ::testing::Test
    {
    protected:
        // Only parameters are set here; prepare is left to each test so its own changes are in
        // place before the first block.
        void SetUp() override   { applyTestSettings (processor); }

        void prepare (int blockSize = 256)   { processor.prepareToPlay (sampleRate, blockSize); }

        void process (juce::AudioBuffer<float>& buffer)   { processor.processBlock (buffer, midi); }

        // Noise at amplitude 0.5, fed in 256-sample blocks; with the default seed every call feeds
        // the same noise.
        void processNoise (int numSamples, unsigned seed = 1)
        {
            auto buffer = makeNoise (2, numSamples, 0.5f, seed);
            processInBlocks (processor, buffer, 256);
        }

        /** Processes single samples until the processed signal has faded out; returns how many. */
        int samplesUntilFadedOut()
        {
            int samples = 0;

            // One sample per call makes the count exact. The cap of 10 × 720 = 7200 samples ends
            // the loop if the fade never reaches zero, and each sample gets its own seed.
            while (processor.getEngine().getTypeFade() > 0.0f && samples < 10 * fadeOutSamples)
            {
                auto one = makeNoise (2, 1, 0.5f, (unsigned) samples + 1);
                process (one);
                ++samples;
            }

            return samples;
        }

        VortelinAudioProcessor processor;
        juce::MidiBuffer midi;
    };
}

// Before prepareToPlay a block passes through unchanged and leaves the meters at zero; after it, a
// zero-length block neither takes in parameters nor touches the meters.
TEST (Pipeline, BlocksBeforePreparingAndEmptyBlocksAreUntouched)
{
    VortelinAudioProcessor processor;
    juce::MidiBuffer midi;
    const auto input = makeNoise (2, 256, 0.9f);

    auto unprepared = input;
    processor.processBlock (unprepared, midi);
    expectSameAudio (unprepared, input);
    EXPECT_EQ (processor.getMeterPeaks().inputLeft.load(), 0.0f);
    EXPECT_EQ (processor.getMeterPeaks().outputLeft.load(), 0.0f);

    processor.prepareToPlay (sampleRate, 256);
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.getEngine().getSnapshot(), AudioEngine::ParameterValues {}); // no block has been taken in
    EXPECT_EQ (processor.getMeterPeaks().inputLeft.load(), 0.0f);
}

TEST_F (PipelineTest, ALongBlockRunsInPiecesOfThePreparedSize)
{
    // A change is pending when the long block arrives. Its fade-out ends at sample 720, so only a
    // block cut at 768 (256 + 256 + 256 | 232) applies it within this call.
    VortelinAudioProcessor twin;
    // The twin gets the baseline by hand because only the fixture's processor goes through SetUp.
    applyTestSettings (twin);
    prepare();
    twin.prepareToPlay (sampleRate, 256);

    // One block first, so each engine has taken in the baseline and the breadType change made
    // afterwards is pending when the long block arrives.
    for (auto* p : { &processor, &twin })
    {
        auto first = makeNoise (2, 256, 0.5f);
        p->processBlock (first, midi);
        setParameters (*p, { { "breadType", 3 } });
    }

    auto whole = makeNoise (2, 1000, 0.5f, 2);
    auto pieces = whole;
    // Handed 1000 samples with a prepared size of 256, the processor must cut them itself;
    // matching the twin's explicit pieces shows it cuts at the same points.
    process (whole);

    for (const auto& [start, length] : { std::pair { 0, 256 }, { 256, 256 }, { 512, 256 }, { 768, 232 } })
    {
        // The piece refers into pieces' own channel memory at offset start, so the twin's output
        // is written in place.
        juce::AudioBuffer<float> piece (pieces.getArrayOfWritePointers(), 2, start, length);
        twin.processBlock (piece, midi);
    }

    expectSameAudio (whole, pieces);
    // The fade-out ended inside the third piece (768 ≥ 720), so by the end of the call the change
    // is applied and breadType reads 3.
    EXPECT_FALSE (processor.getEngine().isChangePending());
    EXPECT_EQ (processor.getEngine().getSnapshot()[breadTypeIndex], 3.0f);
}

// Moving left1 from 0.5 to 0.6 goes straight into the snapshot: nothing is pending and the type
// fade stays at exactly 1.
TEST_F (PipelineTest, AKnobMoveOfATenthIsTakenOverAtOnce)
{
    prepare();
    processNoise (256);
    setParameters (processor, { { "left1", 0.6f } });
    processNoise (256);

    EXPECT_FALSE (processor.getEngine().isChangePending());
    EXPECT_EQ (processor.getEngine().getTypeFade(), 1.0f);
    EXPECT_FLOAT_EQ (processor.getEngine().getSnapshot()[left1Index], 0.6f);
}

TEST_F (PipelineTest, LargeChangesStartTheFadeAndClearCycle)
{
    // Each change is 0.2 from its start value (left1 0.5 → 0.7, right3 0.5 → 0.3, toast 0.2 → 0.4,
    // bite 0.8 → 0.6) or a different type or mode, twice the move the previous test takes over at
    // once.
    const std::pair<const char*, float> changes[] {
        { "left1", 0.7f }, { "right3", 0.3f }, { "fill4", 0.7f }, { "toast", 0.4f }, { "bite", 0.6f },
        { "breadType", 1 }, { "breadMode", 1 }, { "fillingType", 3 },
    };

    for (const auto& [id, value] : changes)
    {
        SCOPED_TRACE (id);
        // Baseline and prepare again per case, so a change still pending from the previous case
        // doesn't carry over.
        applyTestSettings (processor);
        // Gives the breadMode and right3 cases start values that their targets differ from.
        setParameters (processor, { { "breadMode", 2 }, { "right3", 0.5f } });
        prepare();
        processNoise (256);
        const auto before = processor.getEngine().getSnapshot();

        setParameters (processor, { { id, value } });
        processNoise (256);

        EXPECT_TRUE (processor.getEngine().isChangePending());
        EXPECT_LT (processor.getEngine().getTypeFade(), 1.0f);
        // While the change is pending the snapshot keeps the old values; the new ones wait for the
        // clear.
        EXPECT_EQ (before, processor.getEngine().getSnapshot());
    }
}

TEST_F (PipelineTest, TheCycleFadesOutIn15msClearsAndFadesInOver120ms)
{
    setParameters (processor, { { "breadType", 3 }, { "left1", 0.0f }, { "left2", 0.5f } });
    prepare();
    // 4800 samples (100 ms) fill the bread's delay memory, so the clear can be seen later at index
    // 100.
    processNoise (4800);
    ASSERT_NE (processor.getEngine().getChain().getBreadOneStage().getMemory().delayLeft[100], 0.0f);

    setParameters (processor, { { "breadType", 2 } });

    // 1/720 per sample, accumulated in single precision: zero after 720 samples, or 721 when
    // rounding leaves a trace above zero.
    const auto fadeOut = samplesUntilFadedOut();
    EXPECT_GE (fadeOut, fadeOutSamples);
    EXPECT_LE (fadeOut, fadeOutSamples + 1);
    EXPECT_TRUE (processor.getEngine().isChangePending());
    EXPECT_EQ (processor.getEngine().getSnapshot()[breadTypeIndex], 3.0f);

    // The next block starts at zero: it clears everything and runs the new settings.
    auto one = makeNoise (2, 1, 0.5f);
    process (one);
    EXPECT_FALSE (processor.getEngine().isChangePending());
    EXPECT_EQ (processor.getEngine().getSnapshot()[breadTypeIndex], 2.0f);
    EXPECT_EQ (processor.getEngine().getChain().getBreadOneStage().getMemory().delayLeft[100], 0.0f);
    // After that first sample the fade has risen one step of 1/5760 from zero.
    EXPECT_NEAR (processor.getEngine().getTypeFade(), 1.0f / fadeInSamples, 1.0e-7f);

    // Rounding adds at most half a step of 2^-24 per sample: below 2e-4 over the whole fade.
    int fadedIn = 1;

    // Each 97-sample call is a single block. fadedIn counts samples since the clear, so after k
    // steps the fade should be (1 + 97k)/5760, e.g. 98/5760 ≈ 0.017 after the first step.
    for (; fadedIn + 97 <= fadeInSamples; fadedIn += 97)
    {
        processNoise (97);
        EXPECT_NEAR (processor.getEngine().getTypeFade(), (float) (fadedIn + 97) / fadeInSamples, 2.0e-4f);
    }

    // The loop stops at fadedIn = 1 + 59 × 97 = 5724. Another 37 samples bring the total to 5761,
    // one past the fade length, after which the fade must read exactly 1.
    processNoise (fadeInSamples + 1 - fadedIn);
    EXPECT_EQ (processor.getEngine().getTypeFade(), 1.0f);
}

// Changing output glides the gain linearly over 1440 samples without starting the fade-and-clear
// cycle.
TEST_F (PipelineTest, OutputGlidesOver30msAndNeverStartsTheCycle)
{
    // With bite 0 the output is the input times the output gain, which shows the glide.
    setParameters (processor, { { "bite", 0.0f } });
    prepare();
    processNoise (256);

    // -18 dB is a gain of 10^(-18/20) ≈ 0.1258925, the quietGain below.
    setParameters (processor, { { "output", -18.0f } });
    auto buffer = makeConstant (2, 2048, 0.5f);
    processInBlocks (processor, buffer, 256);

    EXPECT_FALSE (processor.getEngine().isChangePending());
    const auto quietGain = 0.1258925f;
    const auto rampLength = 1440; // 0.03 s at 48 kHz

    // With a constant 0.5 input, sample over 0.5 is the gain. At sample i the gain has moved (i +
    // 1)/1440 of the way, e.g. i = 719 gives 1 + (0.1258925 − 1) × 0.5 ≈ 0.5629.
    for (const auto i : { 0, 359, 719, 1079 })
        EXPECT_NEAR (buffer.getSample (0, i) / 0.5f, 1.0f + (quietGain - 1.0f) * (float) (i + 1) / rampLength, 1.0e-5f) << i;

    // From sample 1439 on the gain holds at quietGain; channel 1 is checked so both channels are
    // covered.
    for (const auto i : { rampLength - 1, rampLength, 2047 })
        EXPECT_NEAR (buffer.getSample (1, i), 0.5f * quietGain, 1.0e-7f) << i;
}

TEST_F (PipelineTest, BreadTwoFollowsTheMode)
{
    // Reverb breads show their controls in their reverb parameters: roomSize from the first,
    // damping from the second, wet level from the third; the filling's third control is fixed.
    struct Case { int mode; float c1, c2, c3; };
    // Bread one always follows the left knobs. Bread two follows them in mode 0, takes right1 and
    // right2 with left3 in mode 1, and all three right knobs in mode 2.
    const Case cases[] { { 0, 0.2f, 0.3f, 0.4f }, { 1, 0.8f, 0.7f, 0.4f }, { 2, 0.7f, 0.6f, 0.9f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setParameters (processor, { { "breadType", 5 }, { "breadMode", (float) c.mode },
                                    { "left1", 0.2f }, { "left2", 0.3f }, { "left3", 0.4f },
                                    { "right1", 0.7f }, { "right2", 0.6f }, { "right3", 0.9f } });
        prepare();
        // The block lets the engine take in the settings and set up both reverbs.
        processNoise (256);

        const auto& breadOne = processor.getEngine().getChain().getBreadOneFillingState().getReverb().getParameters();
        // With left1 at 0.2 the room size is 0.25 + 0.73 × 0.2 = 0.396.
        EXPECT_FLOAT_EQ (breadOne.roomSize, 0.25f + 0.73f * 0.2f);
        EXPECT_FLOAT_EQ (breadOne.damping, 1.0f - 0.3f);
        EXPECT_FLOAT_EQ (breadOne.wetLevel, 0.55f * 0.4f);
        EXPECT_FLOAT_EQ (breadOne.width, 0.625f);

        const auto& breadTwo = processor.getEngine().getChain().getBreadTwoFillingState().getReverb().getParameters();
        EXPECT_FLOAT_EQ (breadTwo.roomSize, 0.25f + 0.73f * c.c1);
        EXPECT_FLOAT_EQ (breadTwo.damping, 1.0f - c.c2);
        EXPECT_FLOAT_EQ (breadTwo.wetLevel, 0.55f * c.c3);
        EXPECT_FLOAT_EQ (breadTwo.width, 0.625f);
    }
}

TEST_F (PipelineTest, BiteZeroGivesTheInputTimesTheGain)
{
    // breadType 3 and a full fill4 would colour any signal that reached the output, so the exact
    // equality below shows that bite 0 leaves the whole chain out.
    setParameters (processor, { { "breadType", 3 }, { "fillingType", 1 }, { "fill4", 1.0f },
                                { "bite", 0.0f }, { "output", -6.0f } });
    prepare();

    const auto input = makeNoise (2, 2048, 0.5f);
    auto output = input;
    processInBlocks (processor, output, 256);

    const auto gain = juce::Decibels::decibelsToGain (-6.0f);
    // Pins the gain the exact comparison below relies on.
    EXPECT_NEAR (gain, 0.5011872f, 1.0e-7f);

    // Compared exactly on every sample, the first included: set before prepare, the -6 dB gain
    // starts at its target with no glide.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * gain);
}

TEST_F (PipelineTest, BiteOneAndToastZeroGiveTanhOfTheChainTimesTheGain)
{
    // Both breads and the filling at amount 0 hand the input through unchanged.
    setParameters (processor, { { "left3", 0.0f }, { "fill4", 0.0f }, { "toast", 0.0f }, { "bite", 1.0f } });
    prepare();

    // At amplitude 0.8, tanh stays below about 0.664, under the ceiling of about 0.891.
    const auto input = makeNoise (2, 1024, 0.8f);
    auto output = input;
    processInBlocks (processor, output, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (output.getSample (channel, i), std::tanh (input.getSample (channel, i)), 1.0e-6f);
}

TEST_F (PipelineTest, TheLimiterHoldsEverySampleAtMinusOnedBFS)
{
    // A sample may reach the ceiling or the next float above it, no further.
    const auto ceilingAndOneStep = std::nextafter (limiterCeiling, 1.0f);

    // A filter bread at amount 0 and a filling at amount 0 pass full-scale noise; an echo bread
    // with full feedback and mix overshoots up to its clamp.
    struct Case { int breadType; float left2, left3, bite; };
    // Bite 0 and bite 1 with the filter bread, then bread 3 with left2 and left3 at 1. Every case
    // runs with +6 dB output, so the gain alone pushes full-scale noise past the ceiling.
    const Case cases[] { { 0, 0.5f, 0.0f, 0.0f }, { 0, 0.5f, 0.0f, 1.0f }, { 3, 1.0f, 1.0f, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "bread " << c.breadType << ", bite " << c.bite);
        setParameters (processor, { { "breadType", (float) c.breadType }, { "left1", 0.0f }, { "left2", c.left2 },
                                    { "left3", c.left3 }, { "fill4", 0.0f }, { "bite", c.bite }, { "output", 6.0f } });
        prepare();

        auto buffer = makeNoise (2, 8192, 1.0f);
        processInBlocks (processor, buffer, 256);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 8192; ++i)
                ASSERT_LE (std::abs (buffer.getSample (channel, i)), ceilingAndOneStep);

        // A peak above 0.85 shows the output really runs near the ceiling rather than far below
        // it.
        EXPECT_GT (processor.getMeterPeaks().outputLeft.load(), 0.85f);
    }
}

TEST_F (PipelineTest, TheLimiterRecoversWithATimeConstantOf150ms)
{
    // With bite 0 and unity gain the output over the input is the limiter's gain.
    setParameters (processor, { { "bite", 0.0f }, { "output", 0.0f } });
    prepare();

    auto loud = makeConstant (2, 256, 1.0f);
    process (loud);
    // After 256 samples at 1.0 the limiter's gain has come down to the ceiling, so the last sample
    // reads exactly limiterCeiling.
    EXPECT_FLOAT_EQ (loud.getSample (0, 255), limiterCeiling);

    const auto quietLevel = 0.1f;
    const auto timeConstant = 7200; // 0.15 s at 48 kHz
    // 0.1 is far under the ceiling, so the limiter only recovers. Two time constants of quiet
    // signal make 14400 samples.
    auto quiet = makeConstant (2, 2 * timeConstant, quietLevel);
    processInBlocks (processor, quiet, 256);

    const auto attenuation = 1.0f - limiterCeiling;

    // n samples into the quiet block the gain is 1 − (1 − ceiling)·e^(−n/7200); at n = 7200 that
    // is 1 − 0.10875 × 0.3679 ≈ 0.960. Sample n − 1 is the n-th sample.
    for (const auto samples : { 1, timeConstant / 2, timeConstant, 2 * timeConstant })
        EXPECT_NEAR (quiet.getSample (0, samples - 1) / quietLevel,
                     1.0f - attenuation * (float) std::exp (-(double) samples / timeConstant), 1.0e-4f) << samples;
}

// With a mono bus, channel 0 feeds the left meters and the right meters stay at zero.
TEST (PipelinePeaks, AMonoBlockIsProcessedAndMeteredOnChannelZeroOnly)
{
    VortelinAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (mono);
    layout.outputBuses.add (mono);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (sampleRate, 256);

    juce::MidiBuffer midi;
    auto buffer = makeConstant (1, 256, 0.0f);
    buffer.setSample (0, 17, -0.625f);
    processor.processBlock (buffer, midi);

    // The input meter holds the absolute peak, so the single sample of −0.625 reads as 0.625.
    EXPECT_EQ (processor.getMeterPeaks().inputLeft.load(), 0.625f);
    EXPECT_GT (processor.getMeterPeaks().outputLeft.load(), 0.0f);
    EXPECT_EQ (processor.getMeterPeaks().inputRight.load(), 0.0f);
    EXPECT_EQ (processor.getMeterPeaks().outputRight.load(), 0.0f);
}

TEST_F (PipelineTest, PeaksOnlyRiseUntilTakenAndTheResetBlockLosesItsInputPeaks)
{
    prepare();

    for (const auto level : { 0.3f, 0.6f, 0.2f })
    {
        auto buffer = makeConstant (2, 256, level);
        process (buffer);
    }

    // The meters keep the largest peak so far, 0.6 of the three levels, not the last block's 0.2.
    EXPECT_EQ (processor.getMeterPeaks().inputLeft.load(), 0.6f);
    EXPECT_EQ (processor.getMeterPeaks().inputRight.load(), 0.6f);
    EXPECT_GT (processor.getMeterPeaks().outputRight.load(), 0.0f);

    setParameters (processor, { { "fillingType", 1 } });
    // The fade is run to zero, so the next block is the one that clears and applies the
    // fillingType change.
    samplesUntilFadedOut();

    // Zeroing the peaks stands for a reader taking them; only the reset block's own peaks can
    // appear afterwards.
    for (auto* peak : { &processor.getMeterPeaks().inputLeft, &processor.getMeterPeaks().inputRight, &processor.getMeterPeaks().outputLeft, &processor.getMeterPeaks().outputRight })
        peak->store (0.0f);

    auto resetBlock = makeConstant (2, 256, 0.5f);
    process (resetBlock);

    EXPECT_FALSE (processor.getEngine().isChangePending());
    // The clearing block reports no input peak, though its input was 0.5, while its output peaks
    // still register.
    EXPECT_EQ (processor.getMeterPeaks().inputLeft.load(), 0.0f);
    EXPECT_EQ (processor.getMeterPeaks().inputRight.load(), 0.0f);
    EXPECT_GT (processor.getMeterPeaks().outputLeft.load(), 0.0f);
    EXPECT_GT (processor.getMeterPeaks().outputRight.load(), 0.0f);
}
