/*
 * Runs the same three checks over each long-line and oscillator filling type through one
 * parameterised suite. RightHandFields copies the channel-1 fields after a stereo run so a later
 * mono run can be compared against them. The other two checks run the three independent records of
 * PreparedFillings side by side. One record is driven the plain way, a second is driven
 * differently (amount 1, or a block with no channels), and the third is never run and serves as a
 * fresh reference.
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
    // Each member is a copy of the record's field, so later processing cannot alter the snapshot.
    explicit RightHandFields (const FillingState& state)
        : buffer (longLineOf (state).bufferRight), resonator (oscillatorOf (state).resonatorRight),
          held (longLineOf (state).heldRight), smear (longLineOf (state).smearRight), lowpass (oscillatorOf (state).lowpassState[1]),
          holdCounter (longLineOf (state).holdCounterRight)
    {
    }

    void expectUnchangedIn (const FillingState& state) const
    {
        EXPECT_EQ (-1, firstDifference (buffer, longLineOf (state).bufferRight));
        EXPECT_EQ (-1, firstDifference (resonator, oscillatorOf (state).resonatorRight));
        EXPECT_EQ (held, longLineOf (state).heldRight);
        EXPECT_EQ (smear, longLineOf (state).smearRight);
        EXPECT_EQ (lowpass, oscillatorOf (state).lowpassState[1]);
        EXPECT_EQ (holdCounter, longLineOf (state).holdCounterRight);
    }

    ClearableLine buffer, resonator;
    float held, smear, lowpass;
    juce::int32 holdCounter;
};

// Every control is away from the default 0.5, so a field that depends on any control would show a
// difference.
const Controls everyControlAway { 0.3f, 0.6f, 0.7f, 0.8f };

class FillingRules : public testing::TestWithParam<FillingType> {};

TEST_P (FillingRules, AMonoBlockLeavesTheRightHandFieldsAlone)
{
    const auto type = GetParam();
    PreparedFillings prepared;
    const auto& state = prepared.filling;

    // The stereo run fills the right-hand fields with nonzero values first. A mono run with
    // different noise (seed 2) must then leave them exactly as they were.
    auto stereo = makeNoise (2, 3000, 0.8f, 1);
    prepared.run (type, everyControlAway, stereo);
    const RightHandFields afterStereo (state);

    auto mono = makeNoise (1, 3000, 0.8f, 2);
    prepared.run (type, everyControlAway, mono);

    afterStereo.expectUnchangedIn (state);
}

TEST_P (FillingRules, AmountZeroPassesTheClampedInputWhileTheStateRunsOn)
{
    const auto type = GetParam();
    PreparedFillings prepared;

    // The noise stays within ±1.5, and only the spikes of 3.0 and -2.5 fall outside ±2.0. So the
    // expected dry output is the input with just those two samples clamped to ±2.0.
    auto input = makeNoise (2, 3000, 1.5f, 3);
    input.setSample (0, 100, 3.0f);
    input.setSample (1, 200, -2.5f);

    auto dry = input;
    auto wet = input;
    // The same input goes through two fresh records at amount 0 and amount 1. Equal states
    // afterwards show that the amount changes only what is output.
    prepared.run (prepared.filling, type, { 0.3f, 0.6f, 0.7f, 0.0f }, dry);
    prepared.run (prepared.breadOneFilling, type, { 0.3f, 0.6f, 0.7f, 1.0f }, wet);

    auto expected = input;
    expected.setSample (0, 100, 2.0f);
    expected.setSample (1, 200, -2.0f);
    expectSameAudio (dry, expected);

    expectSameFillingState (prepared.filling, prepared.breadOneFilling);
}

TEST_P (FillingRules, ABlockWithNoChannelsKeepsTimeAndTouchesNothingElse)
{
    const auto type = GetParam();
    PreparedFillings prepared;

    auto mono = makeNoise (1, 777, 0.8f);
    // Both runs use blocks of 100 so their block boundaries line up: 777 samples make seven blocks
    // of 100 and one of 77.
    prepared.run (prepared.filling, type, everyControlAway, mono, 100);

    juce::AudioBuffer<float> noChannels (0, 777);
    prepared.run (prepared.breadOneFilling, type, everyControlAway, noChannels, 100);

    const auto& timed = prepared.filling;
    const auto& silent = prepared.breadOneFilling;
    EXPECT_EQ (longLineOf (timed).writeIndex, longLineOf (silent).writeIndex);
    EXPECT_EQ (longLineOf (timed).lfoPhase, longLineOf (silent).lfoPhase);
    EXPECT_EQ (oscillatorOf (timed).oscPhase, oscillatorOf (silent).oscPhase);
    EXPECT_EQ (oscillatorOf (timed).resonatorIndex, oscillatorOf (silent).resonatorIndex);

    // Nothing was drawn or written: the state is a fresh one's, moved on in time.
    const auto& fresh = prepared.breadTwoFilling;
    EXPECT_EQ (longLineOf (fresh).randomState, longLineOf (silent).randomState);
    EXPECT_EQ (longLineOf (fresh).holdCounterLeft, longLineOf (silent).holdCounterLeft);
    EXPECT_EQ (oscillatorOf (fresh).lowpassState[0], oscillatorOf (silent).lowpassState[0]);
    EXPECT_EQ (-1, firstDifference (longLineOf (fresh).bufferLeft, longLineOf (silent).bufferLeft));
    EXPECT_EQ (-1, firstDifference (oscillatorOf (fresh).resonatorLeft, oscillatorOf (silent).resonatorLeft));
}

INSTANTIATE_TEST_SUITE_P (LongLineAndOscillatorTypes, FillingRules,
                          testing::Values (FillingType::granular, FillingType::delay, FillingType::lofi, FillingType::smear,
                                           FillingType::ringMod, FillingType::wavefold, FillingType::resonator, FillingType::orbit),
                          [] (const testing::TestParamInfo<FillingType>& row)
                          {
                              // The type name with spaces and hyphens removed, giving a valid test
                              // name suffix.
                              return juce::String (typeInfo (row.param).name)
                                         .removeCharacters (" -").toStdString();
                          });
} // namespace
