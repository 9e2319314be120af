/*
 * Checks Chain::reset against a second Chain that is prepared again at each reset point, and
 * checks that reset leaves lines, bread-stage memories, filling oscillators, long lines and
 * reverbs as newly prepared while each long line keeps its random state. settingsFor picks bread
 * type, bread mode and filling type from the block number and draws the controls from a seeded
 * generator, so two generators with the same seed give two chains the same settings.
 * fillEveryMemory uses it to leave audio in every memory before a reset is tested.
 */
#include "FillingTestSupport.h"

#include <set>

using namespace fillingtests;

namespace
{
    /** Settings that change from block to block: every bread type, filling type and mode comes round. */
    Chain::Settings settingsFor (int blockNumber, std::minstd_rand& random)
    {
        std::uniform_real_distribution<float> control (0.0f, 1.0f);
        const auto c = [&] { return control (random); };

        Chain::Settings settings;
        // Bread type changes every block, bread mode every two blocks, and the filling type is
        // offset by 5 from the block number.
        settings.breadType = (BreadType) (blockNumber % numBreadTypes);
        settings.breadMode = (BreadMode) ((blockNumber / 2) % numBreadModes);
        settings.fillingType = (FillingType) ((blockNumber + 5) % numFillingTypes);
        // Braced lists evaluate left to right, so the ten draws always happen in the same order
        // and equal seeds give equal settings.
        settings.breadOne = { c(), c(), c() };
        settings.breadTwo = { c(), c(), c() };
        settings.filling = { c(), c(), c(), c() };
        return settings;
    }

    /** Runs every type over the chain with loud noise, so every memory holds something. */
    void fillEveryMemory (Chain& chain)
    {
        std::minstd_rand random (5);

        // Three passes over the bread types, with settingsFor varying mode and filling type along
        // the way.
        for (int blockNumber = 0; blockNumber < 3 * numBreadTypes; ++blockNumber)
        {
            auto block = makeNoise (2, 512, 0.9f, (unsigned) blockNumber + 1);
            chain.process (block, settingsFor (blockNumber, random));
        }
    }

    // True only when every slot of the line is exactly zero.
    bool readsSilence (const ClearableLine& line)
    {
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != 0.0f)
                return false;

        return true;
    }
}

TEST (ResetDsp, MatchesClearingEverythingByBruteForce)
{
    // Preparing again zero-fills every line sample by sample and clears every reverb. The lowest
    // rates keep the lines short, so they wrap and reads reach back into audio written before
    // each reset.
    for (const auto rate : { 8000.0, 12000.0 })
    {
        SCOPED_TRACE (rate);
        Chain constantTime, bruteForce;
        constantTime.prepare (rate, 512);
        bruteForce.prepare (rate, 512);

        // Equal seeds give both chains the same settings on every block.
        std::minstd_rand constantTimeControls (3), bruteForceControls (3);
        // Block 0 resets before any audio, and 9–10 and 47–49 reset on consecutive blocks.
        const std::set<int> resetBlocks { 0, 9, 10, 23, 31, 47, 48, 49, 60, 77 };

        for (int blockNumber = 0; blockNumber < 160; ++blockNumber)
        {
            SCOPED_TRACE (blockNumber);

            // One chain uses reset while the other is prepared again, and their outputs must then
            // match sample for sample.
            if (resetBlocks.count (blockNumber) > 0)
            {
                constantTime.reset();
                bruteForce.prepare (rate, 512);
            }

            auto constantTimeBlock = makeNoise (2, 512, 0.7f, (unsigned) blockNumber + 1);
            auto bruteForceBlock = constantTimeBlock;
            constantTime.process (constantTimeBlock, settingsFor (blockNumber, constantTimeControls));
            bruteForce.process (bruteForceBlock, settingsFor (blockNumber, bruteForceControls));

            expectSameAudio (constantTimeBlock, bruteForceBlock);

            // Stops at the first fatal failure, since later blocks would only repeat it.
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST (ResetDsp, EveryLineReadsSilenceAfterwards)
{
    Chain chain;
    chain.prepare (48000.0, 512);
    fillEveryMemory (chain);

    // The same line pointers are read before and after the reset.
    const auto lines = allLines (chain);
    // Precondition: at least one line holds audio, or the check after reset would pass without
    // testing anything.
    ASSERT_FALSE (std::all_of (lines.begin(), lines.end(), [] (auto* line) { return readsSilence (*line); }));

    chain.reset();

    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (readsSilence (*lines[i])) << "line " << i;
}

TEST (ResetDsp, LeavesEveryMemoryAsNewButKeepsTheNoiseSequence)
{
    Chain used;
    used.prepare (48000.0, 512);
    fillEveryMemory (used);

    const FillingState* const fillings[] { &used.getFillingState(), &used.getBreadOneFillingState(), &used.getBreadTwoFillingState() };
    std::vector<juce::uint32> noiseBeforeReset;

    // Records each long line's random state, which reset must leave as it was.
    for (const auto* state : fillings)
        noiseBeforeReset.push_back (longLineOf (*state).randomState);

    used.reset();

    for (const auto* stage : { &used.getBreadOneStage(), &used.getBreadTwoStage() })
    {
        const auto& memory = stage->getMemory();
        EXPECT_EQ (memory.lowpassLeft + memory.lowpassRight + memory.driveLeft + memory.driveRight, 0.0f);
        EXPECT_EQ (memory.writeIndex, 0);
        EXPECT_EQ (memory.lfoPhase, 0.0);
    }

    for (size_t i = 0; i < std::size (fillings); ++i)
    {
        SCOPED_TRACE (i);
        const auto* state = fillings[i];
        // The noise sequence carries on from where it stood, while everything checked below must
        // be back at zero.
        EXPECT_EQ (longLineOf (*state).randomState, noiseBeforeReset[i]);
        EXPECT_FALSE (state->getReverb().hasRun());

        const auto& longLine = longLineOf (*state);
        EXPECT_EQ (longLine.writeIndex + longLine.holdCounterLeft + longLine.holdCounterRight, 0);
        EXPECT_EQ (longLine.heldLeft + longLine.heldRight + longLine.smearLeft + longLine.smearRight, 0.0f);
        EXPECT_EQ (longLine.lfoPhase, 0.0);

        const auto& oscillator = oscillatorOf (*state);
        EXPECT_EQ (oscillator.oscPhase, 0.0);
        EXPECT_EQ (oscillator.resonatorIndex, 0u);
        EXPECT_EQ (oscillator.lowpassState[0] + oscillator.lowpassState[1], 0.0f);
        // Back to −1, the value a state that has not yet processed any type holds.
        EXPECT_EQ (oscillator.lastType, -1);
    }
}

TEST (ResetDsp, SilencesAReverbThatHasRun)
{
    FillingState state;
    state.prepare (48000.0, 512);

    auto noise = makeNoise (2, 512, 0.8f);
    state.process (noise, FillingType::reverb, { 0.9f, 0.2f, 0.5f, 1.0f });
    // Precondition: the reverb has run, so the reset has something to clear.
    ASSERT_TRUE (state.getReverb().hasRun());
    state.reset();

    // 4096 samples of silence must come out as exact zero, so no reverb tail survives the reset.
    auto silence = makeConstant (2, 4096, 0.0f);
    state.process (silence, FillingType::reverb, { 0.9f, 0.2f, 0.5f, 1.0f });
    expectSameAudio (silence, makeConstant (2, 4096, 0.0f));
}
