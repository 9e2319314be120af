/*
 * Checks what preparing the engine sets up and how its finishing stage treats bad samples.
 * Chain::prepare sizes every delay and resonator line from the sample rate. A second prepare keeps
 * each line's capacity while zeroing it and rewinding its indices. AudioEngine::prepare sizes the
 * dry copy, and it ends any pending type change so the finish starts at the given settings.
 * Finish::process zeroes non-finite samples and reports them through its return value. After an
 * overflow, AudioEngine::process returns true on the block where the memories have been cleared.
 */
#include "FillingTestSupport.h"
#include "dsp/AudioEngine.h"
#include "dsp/LineLengths.h"

using namespace fillingtests;

namespace
{
    /** A filter bread and a delay filling, toast 0.3, bite 0.9 and output -6 dB. */
    AudioEngine::ParameterValues testValues()
    {
        // Every parameter starts at 0.5, then only the ones these tests depend on are overwritten.
        // The type parameters hold enum values stored as floats.
        AudioEngine::ParameterValues values;
        values.fill (0.5f);
        values[breadTypeIndex] = (float) BreadType::filter;
        values[breadModeIndex] = (float) BreadMode::link;
        values[fillingTypeIndex] = (float) FillingType::delay;
        values[toastIndex] = 0.3f;
        values[biteIndex] = 0.9f;
        values[outputIndex] = -6.0f;
        return values;
    }
}

TEST (EnginePrepare, LineLengthsFollowTheSampleRate)
{
    struct Case { double rate; size_t longLength, shortLength; };
    // The long lengths are four seconds at each rate, for example 4 · 48000 = 192000. The short
    // ones are a tenth of a second plus eight samples, for example 4800 + 8 = 4808.
    const Case cases[] { { 8000.0, 32000, 808 }, { 44100.0, 176400, 4418 }, { 48000.0, 192000, 4808 }, { 96000.0, 384000, 9608 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Chain chain;
        chain.prepare (c.rate, 512);
        const auto lines = allLines (chain);

        for (size_t i = 0; i < lines.size(); ++i)
        {
            // Four delay lines of the breads, then per filling two long lines and two resonator lines.
            const auto isResonatorLine = i >= 4 && (i - 4) % 4 >= 2;
            EXPECT_EQ (lines[i]->size(), isResonatorLine ? c.shortLength : c.longLength) << "line " << i;
        }
    }

    // Below the rates processed the rule still gives at least 4096 samples.
    EXPECT_EQ (longLineLength (1000.0), 4096);
}

TEST (EnginePrepare, TheDryCopyHoldsTheLargestBlockAndAtLeastOneSample)
{
    // Block sizes of 0 and -64 both yield a maximum of 1, so the dry copy never has fewer than one
    // sample.
    for (const auto& [blockSize, expected] : { std::pair { 512, 512 }, { 1, 1 }, { 0, 1 }, { -64, 1 } })
    {
        SCOPED_TRACE (blockSize);
        AudioEngine engine;
        engine.prepare (48000.0, blockSize, 2, testValues());
        EXPECT_TRUE (engine.isPrepared());
        EXPECT_EQ (engine.getMaximumBlockSize(), expected);
    }
}

TEST (EnginePrepare, TheFinishStartsAtTheCurrentSettings)
{
    // With both amounts at 0 the chain hands on its input, so from the very first sample the output
    // is the finish's formula at the prepared toast, bite and gain: nothing glides in.
    auto values = testValues();
    values[left3Index] = 0.0f;
    values[fill4Index] = 0.0f;

    AudioEngine engine;
    engine.prepare (48000.0, 256, 2, values);

    const auto input = makeNoise (2, 64, 0.5f);
    auto output = input;
    engine.process (output, values);

    // Toast 0.3 gives drive = 1 + 1.35 = 2.35, and -6 dB is a gain of about 0.501. Bite 0.9 mixes
    // 0.9 of the scaled tanh with 0.1 of the dry sample before that gain.
    const auto drive = 1.0f + 4.5f * 0.3f;
    const auto gain = juce::Decibels::decibelsToGain (-6.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
        {
            const auto x = input.getSample (channel, i);
            const auto expected = (0.9f * std::tanh (drive * x) / drive + 0.1f * x) * gain;
            ASSERT_NEAR (output.getSample (channel, i), expected, 1.0e-6f) << "channel " << channel << ", sample " << i;
        }
}

TEST (EnginePrepare, PreparingAgainEndsAPendingChangeAndBringsTheProcessedSignalBackIn)
{
    AudioEngine engine;
    engine.prepare (48000.0, 256, 2, testValues());
    auto block = makeNoise (2, 256, 0.9f);
    // A first block at the original settings, then a block with another bread type. This leaves a
    // type fade under way, which the assertions confirm before the new prepare.
    engine.process (block, testValues());

    auto changed = testValues();
    changed[breadTypeIndex] = (float) BreadType::echo;
    engine.process (block, changed);
    ASSERT_TRUE (engine.isChangePending());
    ASSERT_LT (engine.getTypeFade(), 1.0f);

    engine.prepare (96000.0, 256, 2, changed);

    EXPECT_FALSE (engine.isChangePending());
    EXPECT_EQ (engine.getTypeFade(), 1.0f);
}

TEST (EnginePrepare, PreparingAgainAtALowerRateShortensTheLinesInTheirOwnMemory)
{
    Chain chain;
    // Preparing at 96 kHz first gives the lines their largest capacity, which the later prepare at
    // 44.1 kHz must reuse.
    chain.prepare (96000.0, 512);

    std::vector<size_t> capacities;

    for (const auto* line : allLines (chain))
        capacities.push_back (line->capacity());

    Chain::Settings settings;
    settings.breadType = BreadType::echo;
    settings.fillingType = FillingType::resonator;

    // 90 blocks of 512 samples (46080 in all) of echo and resonator processing. They move the
    // write positions and leave nonzero samples in the lines, so the zero checks after the second
    // prepare mean something.
    for (unsigned block = 0; block < 90; ++block)
    {
        auto audio = makeNoise (2, 512, 0.8f, block + 1);
        chain.process (audio, settings);
    }

    chain.prepare (44100.0, 512);
    const auto lines = allLines (chain);

    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto isResonatorLine = i >= 4 && (i - 4) % 4 >= 2;
        EXPECT_EQ (lines[i]->size(), isResonatorLine ? 4418u : 176400u);
        // Capacity is unchanged: the shorter size lives in the memory already allocated.
        EXPECT_EQ (lines[i]->capacity(), capacities[i]);

        for (size_t j = 0; j < lines[i]->size(); ++j)
            ASSERT_EQ ((*lines[i])[j], 0.0f) << "index " << j;
    }

    for (const auto* stage : { &chain.getBreadOneStage(), &chain.getBreadTwoStage() })
        EXPECT_EQ (stage->getMemory().writeIndex, 0);

    const auto& filling = chain.getFillingState();
    EXPECT_EQ (longLineOf (filling).writeIndex, 0);
    EXPECT_EQ (oscillatorOf (filling).resonatorIndex, 0u);
    EXPECT_EQ (oscillatorOf (filling).oscPhase, 0.0);
}

TEST (EngineFinish, NonFiniteStageSamplesBecomeZeroWhereTheyOccur)
{
    // Bite 0.5 and toast 0: where the chain gives 0 the output is half the dry input.
    Finish finish;
    finish.prepare (48000.0, { 0.0f, 0.5f, 0.0f });

    auto wet = makeConstant (2, 256, 0.0f);
    wet.setSample (0, 99, std::numeric_limits<float>::quiet_NaN());
    wet.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    const auto dry = makeConstant (2, 256, 0.25f);

    // process returns false because a non-finite sample was met. The finite block at the end
    // returns true.
    EXPECT_FALSE (finish.process (wet, dry, 2, false));

    EXPECT_EQ (wet.getSample (0, 99), 0.0f);
    EXPECT_EQ (wet.getSample (0, 100), 0.0f);

    // Untouched samples are 0.5 bite times the 0.25 dry input, which is 0.125.
    for (const auto i : { 0, 98, 101, 255 })
        EXPECT_FLOAT_EQ (wet.getSample (0, i), 0.125f) << i;

    // Channel 1 at the same indices still gets 0.125, so the zeroing applies only to the sample
    // that held the NaN.
    for (const auto i : { 99, 100 })
        EXPECT_FLOAT_EQ (wet.getSample (1, i), 0.125f) << i;

    auto finiteWet = makeConstant (2, 256, 0.0f);
    EXPECT_TRUE (finish.process (finiteWet, dry, 2, false));
}

TEST (EngineFinish, AnOverflowStartsTheFadeAndClearCycle)
{
    // The largest finite input, all dry, at +6 dB overflows after the gain: whatever caused it may
    // live on in the memories, so the engine clears them through the cycle.
    auto values = testValues();
    values[biteIndex] = 0.0f;
    values[outputIndex] = 6.0f;

    AudioEngine engine;
    engine.prepare (48000.0, 256, 2, values);
    // The largest float times the +6 dB gain (about 1.995) exceeds the float range.
    auto huge = makeConstant (2, 256, std::numeric_limits<float>::max());
    engine.process (huge, values);
    EXPECT_TRUE (engine.isChangePending());

    auto cleared = false;

    // Up to ten quiet blocks. The loop stops at the first block for which process returns true,
    // which marks the clear as done.
    for (int block = 0; block < 10 && ! cleared; ++block)
    {
        auto quiet = makeConstant (2, 256, 0.25f);
        cleared = engine.process (quiet, values);
    }

    EXPECT_TRUE (cleared);
    EXPECT_FALSE (engine.isChangePending());
}
