/*
 * Runs every filling type but reverb through three parameterised tests on one prepared processor.
 * The tests feed the processor's fillingState and breadOneFillingState the same or differently
 * shaped input, then compare the two. breadTwoFillingState, which nothing here runs, stands for a
 * fresh state. Input goes through PreparedProcessor::run in consecutive pieces.
 */
#include "FillingTestSupport.h"

// Rules every long-line and oscillator filling keeps: channel 1 alone owns the right-hand fields,
// amount 0 passes the input while the state runs on, and time moves on in a block with no channels.

using namespace fillingtests;

namespace
{
/** The fields that only channel 1 may touch. */
struct RightHandFields
{
    // The members are held by value, so this is a snapshot that later runs cannot alter.
    explicit RightHandFields (const FillingState& state)
        : buffer (state.bufferRight), resonator (state.resonatorRight),
          held (state.heldRight), smear (state.smearRight), lowpass (state.lowpassState[1]),
          holdCounter (state.holdCounterRight)
    {
    }

    void expectUnchangedIn (const FillingState& state) const
    {
        EXPECT_EQ (-1, firstDifference (buffer, state.bufferRight));
        EXPECT_EQ (-1, firstDifference (resonator, state.resonatorRight));
        EXPECT_EQ (held, state.heldRight);
        EXPECT_EQ (smear, state.smearRight);
        EXPECT_EQ (lowpass, state.lowpassState[1]);
        EXPECT_EQ (holdCounter, state.holdCounterRight);
    }

    ClearableLine buffer, resonator;
    float held, smear, lowpass;
    juce::int32 holdCounter;
};

// Controls away from the 0.5 defaults, with amount 0.8 so the output is neither dry nor fully wet.
const Controls everyControlAway { 0.3f, 0.6f, 0.7f, 0.8f };

class FillingRules : public testing::TestWithParam<int> {};

TEST_P (FillingRules, AMonoBlockLeavesTheRightHandFieldsAlone)
{
    const auto type = GetParam();
    PreparedProcessor prepared;
    const auto& state = prepared.processor.fillingState;

    auto stereo = makeNoise (2, 3000, 0.8f, 1);
    // The stereo run gives the right-hand fields values of their own. The mono run that follows is
    // 3000 samples in twelve blocks (eleven of 256 and one of 184) and must not change them.
    prepared.run (type, everyControlAway, stereo);
    const RightHandFields afterStereo (state);

    auto mono = makeNoise (1, 3000, 0.8f, 2);
    prepared.run (type, everyControlAway, mono);

    afterStereo.expectUnchangedIn (state);
}

TEST_P (FillingRules, AmountZeroPassesTheClampedInputWhileTheStateRunsOn)
{
    const auto type = GetParam();
    PreparedProcessor prepared;
    auto& processor = prepared.processor;

    auto input = makeNoise (2, 3000, 1.5f, 3);
    // Spikes beyond the clamp: the expected dry output holds them at 2.0 and -2.0, while the rest
    // of the noise passes as it is.
    input.setSample (0, 100, 3.0f);
    input.setSample (1, 200, -2.5f);

    auto dry = input;
    auto wet = input;
    prepared.run (processor.fillingState, type, { 0.3f, 0.6f, 0.7f, 0.0f }, dry);
    // The same input with amount 1 goes into a second state; equal states afterwards show the
    // amount shapes only the output, not how the state moves on.
    prepared.run (processor.breadOneFillingState, type, { 0.3f, 0.6f, 0.7f, 1.0f }, wet);

    auto expected = input;
    expected.setSample (0, 100, 2.0f);
    expected.setSample (1, 200, -2.0f);
    expectSameAudio (dry, expected);

    expectSameFillingState (processor.fillingState, processor.breadOneFillingState);
}

TEST_P (FillingRules, ABlockWithNoChannelsKeepsTimeAndTouchesNothingElse)
{
    const auto type = GetParam();
    PreparedProcessor prepared;
    auto& processor = prepared.processor;

    auto mono = makeNoise (1, 777, 0.8f);
    // 777 samples in blocks of 100 make eight blocks (seven of 100 and one of 77), the same split
    // for both runs, so both must reach the same time fields.
    prepared.run (processor.fillingState, type, everyControlAway, mono, 100);

    juce::AudioBuffer<float> noChannels (0, 777);
    prepared.run (processor.breadOneFillingState, type, everyControlAway, noChannels, 100);

    const auto& timed = processor.fillingState;
    const auto& silent = processor.breadOneFillingState;
    EXPECT_EQ (timed.writeIndex, silent.writeIndex);
    EXPECT_EQ (timed.lfoPhase, silent.lfoPhase);
    EXPECT_EQ (timed.oscPhase, silent.oscPhase);
    EXPECT_EQ (timed.resonatorIndex, silent.resonatorIndex);

    // Nothing was drawn or written: the state is a fresh one's, moved on in time.
    const auto& fresh = processor.breadTwoFillingState;
    EXPECT_EQ (fresh.randomState, silent.randomState);
    EXPECT_EQ (fresh.holdCounterLeft, silent.holdCounterLeft);
    EXPECT_EQ (fresh.lowpassState[0], silent.lowpassState[0]);
    EXPECT_EQ (-1, firstDifference (fresh.bufferLeft, silent.bufferLeft));
    EXPECT_EQ (-1, firstDifference (fresh.resonatorLeft, silent.resonatorLeft));
}

// Each test is named from fillingTypeNames, indexed by type number, with spaces and hyphens
// removed because test names take only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (LongLineAndOscillatorTypes, FillingRules,
                          testing::Values (granular, delay, lofi, smear, ringMod, wavefold, resonator, orbit),
                          [] (const testing::TestParamInfo<int>& row)
                          {
                              return fillingTypeNames()[row.param]
                                         .removeCharacters (" -").toStdString();
                          });
} // namespace
