/*
 * Tests resetDsp, which must leave the processor's delay lines, reverbs, filter and oscillator
 * state, and meter peaks as if newly prepared. The main test runs two processors side by side on
 * the same noise blocks with identically seeded random controls and resets both at the same
 * blocks. It also clears every line and reverb of one of them by hand and then requires
 * bit-identical output, so reset must leave nothing behind that the brute-force clear would
 * remove. Other tests fill lines with noise, set state fields to nonzero values, or run a reverb,
 * and check what reset leaves.
 */
#include "ProcessorTestHelpers.h"

#include <set>

using namespace vortelinTests;

namespace
{
    /** Zeroes every line sample by sample and clears every reverb, whatever it holds. */
    void clearByBruteForce (VortelinAudioProcessor& processor)
    {
        for (auto* line : allLines (processor))
            line->assign (line->size());

        for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
            state->reverb.reset();
    }

    /** Runs one block through every record with types and controls that change from block to block. */
    void driveRecords (VortelinAudioProcessor& processor, juce::AudioBuffer<float>& block, int blockNumber, std::minstd_rand& random)
    {
        // Controls are drawn in a fixed order from the engine that is passed in, so two engines
        // with the same seed give both processors the same controls in every block.
        std::uniform_real_distribution<float> control (0.0f, 1.0f);
        const auto c = [&] { return control (random); };

        // Types cycle with the block number at periods of 4 and 9 and with different offsets, so
        // resets land while different types are running.
        processor.processOuterStage (block, processor.breadOneStage, blockNumber % 4, c(), c(), c());
        processor.processFilling (block, processor.breadOneFillingState, (blockNumber / 2) % 9, c(), c(), 0.5f, c());
        processor.processFilling (block, processor.fillingState, (blockNumber + 5) % 9, c(), c(), c(), c());
        processor.processFilling (block, processor.breadTwoFillingState, (blockNumber + 1) % 9, c(), c(), 0.5f, c());
        processor.processOuterStage (block, processor.breadTwoStage, (blockNumber / 3) % 4, c(), c(), c());
    }
}

TEST (ResetDsp, MatchesClearingEveryLineByBruteForce)
{
    // The lowest rates keep the lines short, so they wrap and reads reach back into audio
    // written before each reset.
    for (const auto rate : { VortelinAudioProcessor::lowestSampleRate, 12000.0 })
    {
        SCOPED_TRACE (rate);
        VortelinAudioProcessor constantTime, bruteForce;
        constantTime.prepareToPlay (rate, 512);
        bruteForce.prepareToPlay (rate, 512);

        // Equal seeds keep the two control streams in step, block for block.
        std::minstd_rand constantTimeControls (3), bruteForceControls (3);
        // Block 0 resets before anything has run, and the runs 9–10 and 47–49 test a reset
        // directly after another reset.
        const std::set<int> resetBlocks { 0, 9, 10, 23, 31, 47, 48, 49, 60, 77 };

        for (int blockNumber = 0; blockNumber < 160; ++blockNumber)
        {
            SCOPED_TRACE (blockNumber);

            if (resetBlocks.count (blockNumber) > 0)
            {
                constantTime.resetDsp();
                bruteForce.resetDsp();
                // The brute-force clear runs after resetDsp, so it is the only difference; any
                // audio that reset leaves readable would make the two outputs differ.
                clearByBruteForce (bruteForce);
            }

            // Both processors get the same noise, seeded by the block number.
            auto constantTimeBlock = makeNoise (2, 512, 0.7f, (unsigned) blockNumber + 1);
            auto bruteForceBlock = constantTimeBlock;
            driveRecords (constantTime, constantTimeBlock, blockNumber, constantTimeControls);
            driveRecords (bruteForce, bruteForceBlock, blockNumber, bruteForceControls);

            expectSameAudio (constantTimeBlock, bruteForceBlock);

            // Once a fatal failure is recorded, later blocks would only repeat it.
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST (ResetDsp, EveryLineReadsSilenceAfterwards)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    std::minstd_rand random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // Every sample of every line gets noise, so any sample that reset misses would show.
    for (auto* line : allLines (processor))
        for (size_t i = 0; i < line->size(); ++i)
            line->write (i, noise (random));

    processor.resetDsp();

    for (auto* line : allLines (processor))
        expectLineSilent (*line);
}

// All fields are first set to values that reset should change or keep. Cleared fields must become
// zero, while lastType goes to -1.
TEST (ResetDsp, ClearsTheStateAndKeepsTheNoiseSequence)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);

    for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
    {
        stage->lowpassLeft = stage->lowpassRight = stage->driveLeft = stage->driveRight = 0.5f;
        stage->writeIndex = 17;
        stage->lfoPhase = 0.5;
    }

    for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
    {
        state->writeIndex = 9;
        state->heldLeft = state->heldRight = state->smearLeft = state->smearRight = 0.5f;
        state->holdCounterLeft = state->holdCounterRight = 3;
        state->lfoPhase = state->oscPhase = 0.5;
        state->resonatorIndex = 11;
        state->lowpassState[0] = state->lowpassState[1] = 0.5f;
        state->lastType = 7;
        state->randomState = 12345u;
    }

    for (auto* peak : { &processor.getMeterPeaks().inputLeft, &processor.getMeterPeaks().inputRight, &processor.getMeterPeaks().outputLeft, &processor.getMeterPeaks().outputRight })
        peak->store (0.7f);

    processor.resetDsp();

    for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
    {
        EXPECT_EQ (stage->lowpassLeft + stage->lowpassRight + stage->driveLeft + stage->driveRight, 0.0f);
        EXPECT_EQ (stage->writeIndex, 0);
        EXPECT_EQ (stage->lfoPhase, 0.0);
    }

    for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
    {
        EXPECT_EQ (state->writeIndex, 0);
        EXPECT_EQ (state->heldLeft + state->heldRight + state->smearLeft + state->smearRight, 0.0f);
        EXPECT_EQ (state->holdCounterLeft + state->holdCounterRight, 0);
        EXPECT_EQ (state->lfoPhase + state->oscPhase, 0.0);
        EXPECT_EQ (state->resonatorIndex, 0u);
        EXPECT_EQ (state->lowpassState[0] + state->lowpassState[1], 0.0f);
        EXPECT_EQ (state->lastType, -1);
        // randomState is kept, so the noise continues its sequence instead of restarting it on
        // every reset.
        EXPECT_EQ (state->randomState, 12345u);
        // The sample rate from prepareToPlay survives reset, so no second prepare is needed.
        EXPECT_EQ (state->sampleRate, sampleRate);
    }

    for (auto* peak : { &processor.getMeterPeaks().inputLeft, &processor.getMeterPeaks().inputRight, &processor.getMeterPeaks().outputLeft, &processor.getMeterPeaks().outputRight })
        EXPECT_EQ (peak->load(), 0.0f);
}

TEST (ResetDsp, SilencesAReverbThatHasRun)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    auto& state = processor.fillingState;

    auto noise = makeNoise (2, 512, 0.8f);
    // Filling type 1 runs on noise so that a tail builds up before the reset.
    processor.processFilling (noise, state, 1, 0.9f, 0.2f, 0.5f, 1.0f);
    processor.resetDsp();

    auto silence = makeConstant (2, 4096, 0.0f);
    // 4096 samples of silence must come out exactly zero; any tail left over from before the reset
    // would show up here.
    processor.processFilling (silence, state, 1, 0.9f, 0.2f, 0.5f, 1.0f);
    expectSameAudio (silence, makeConstant (2, 4096, 0.0f));
}
