/*
 * Checks the long-line fillings against reference formulas worked out sample by sample. For lofi
 * these cover the sample-and-hold length, the quantiser's rounding, the order and amount of its
 * xorshift dust, and the hold counter after a reset. For delay they cover the left and right delay
 * times, located through each channel's impulse centre, and the decay between repeats. For
 * granular, delay and smear they cover what each writes back into its left line for each unit of
 * output. Every test drives a PreparedFillings record through its run helper in blocks of a chosen
 * size.
 */
#include "FillingTestSupport.h"

#include <cmath>

using namespace fillingtests;

namespace
{
/** The dust generator: 32-bit xorshift with shifts 13, 17 and 5. */
juce::uint32 xorshift (juce::uint32 r)
{
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
}

float dustNoise (juce::uint32 r, float dust)
{
    // Multiplying by 2^-32 maps the state onto [-0.5, 0.5). The result is then scaled by
    // dust·0.025, so dust 1 gives noise within ±0.0125.
    return ((float) r * 0x1.0p-32f - 0.5f) * dust * 0.025f;
}

// One step of the finest quantiser grid, 65536 steps per unit.
constexpr float gridStep = 1.0f / 65536.0f;

//==============================================================================
struct HoldCase
{
    float rate;
    int holdLength;
};

std::ostream& operator<< (std::ostream& out, const HoldCase& row) { return out << "rate " << row.rate; }

class LoFiHold : public testing::TestWithParam<HoldCase> {};

TEST_P (LoFiHold, EveryCaptureLastsTheHoldLength)
{
    // Rate 0.1 gives 80·0.01 = 0.8, truncated to 0, so every sample is its own capture. Rate 0.5
    // gives 20 + 1 = 21.
    const auto [rate, holdLength] = GetParam();
    PreparedFillings prepared;

    // A rising ramp on the quantiser's finest grid, so bits 0 keeps every value as it is.
    juce::AudioBuffer<float> buffer (2, 400);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (float) (i + 1 + 1000 * ch) * gridStep);

    auto expected = buffer;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            expected.setSample (ch, i, buffer.getSample (ch, i - i % holdLength));

    // Blocks of 64 are not a multiple of 6, 21 or 81, so holds run across block boundaries.
    prepared.run (FillingType::lofi, { rate, 0.0f, 0.0f, 1.0f }, buffer, 64);

    expectSameAudio (buffer, expected);
}

// trunc (80·rate²) + 1 samples.
INSTANTIATE_TEST_SUITE_P (Rates, LoFiHold, testing::Values (HoldCase { 0.0f, 1 },
                                                            HoldCase { 0.1f, 1 },
                                                            HoldCase { 0.25f, 6 },
                                                            HoldCase { 0.5f, 21 },
                                                            HoldCase { 1.0f, 81 }));

//==============================================================================
struct RoundingCase
{
    float bits;
    float input;
    float expected;
};

std::ostream& operator<< (std::ostream& out, const RoundingCase& row) { return out << "bits " << row.bits << ", input " << row.input; }

class LoFiQuantiser : public testing::TestWithParam<RoundingCase> {};

TEST_P (LoFiQuantiser, RoundsHalfAwayFromZero)
{
    const auto [bits, input, expected] = GetParam();
    PreparedFillings prepared;
    // A single sample with hold rate 0 and dust 0, so the output shows the quantiser alone.
    auto buffer = makeConstant (1, 1, input);

    prepared.run (FillingType::lofi, { 0.0f, bits, 0.0f, 1.0f }, buffer);

    // With bits 1 (16 steps), 0.7·16 = 11.2 rounds to 11, giving 0.6875. -0.09375·16 = -1.5 rounds
    // away from zero to -2, giving -0.125.
    EXPECT_EQ (expected, buffer.getSample (0, 0));
}

// Bits 0 quantises to 65536 steps per unit, bits 0.5 to 1024, bits 1 to 16.
INSTANTIATE_TEST_SUITE_P (Steps, LoFiQuantiser,
                          testing::Values (RoundingCase { 0.0f, 0.5f * gridStep, gridStep },
                                           RoundingCase { 0.0f, -0.5f * gridStep, -gridStep },
                                           RoundingCase { 0.0f, 2.5f * gridStep, 3.0f * gridStep },
                                           RoundingCase { 0.0f, -2.5f * gridStep, -3.0f * gridStep },
                                           RoundingCase { 0.0f, 0.49f * gridStep, 0.0f },
                                           RoundingCase { 0.5f, 0.5f / 1024.0f, 1.0f / 1024.0f },
                                           RoundingCase { 1.0f, 0.03125f, 0.0625f },
                                           RoundingCase { 1.0f, -0.09375f, -0.125f },
                                           RoundingCase { 1.0f, 0.7f, 0.6875f }));

//==============================================================================
struct DustCase
{
    int channels;
    float dust;
};

std::ostream& operator<< (std::ostream& out, const DustCase& row) { return out << row.channels << " channels, dust " << row.dust; }

class LoFiDust : public testing::TestWithParam<DustCase> {};

TEST_P (LoFiDust, DrawsOncePerChannelPerSampleLeftFirst)
{
    const auto [channels, dust] = GetParam();
    PreparedFillings prepared;
    auto& state = prepared.filling;

    // Silence holds 0, so the output is the noise alone.
    auto buffer = makeConstant (channels, 300, 0.0f);
    auto expected = buffer;
    // The reference starts from the record's current generator value. It draws in the filling's
    // order: for each sample, channel 0 and then channel 1.
    auto r = longLineOf (state).randomState;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < channels; ++ch)
            expected.setSample (ch, i, dustNoise (r = xorshift (r), dust));

    prepared.run (FillingType::lofi, { 0.0f, 0.0f, dust, 1.0f }, buffer, 64);

    expectSameAudio (buffer, expected);
    // Equal generators after 300 samples mean exactly channels · 300 draws were made, dust 0
    // included.
    EXPECT_EQ (r, longLineOf (state).randomState);
}

INSTANTIATE_TEST_SUITE_P (Channels, LoFiDust, testing::Values (DustCase { 1, 0.0f },
                                                               DustCase { 2, 0.0f },
                                                               DustCase { 1, 1.0f },
                                                               DustCase { 2, 1.0f },
                                                               DustCase { 2, 0.5f }));

TEST (LoFi, DustZeroAddsNothing)
{
    PreparedFillings prepared;
    auto buffer = makeNoise (2, 500, 0.9f);
    auto expected = buffer;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            expected.setSample (ch, i, std::round (buffer.getSample (ch, i) * 65536.0f) / 65536.0f);

    prepared.run (FillingType::lofi, { 0.0f, 0.0f, 0.0f, 1.0f }, buffer);

    expectSameAudio (buffer, expected);
}

TEST (LoFi, TheFirstSampleAfterAResetIsACapture)
{
    PreparedFillings prepared;
    auto& state = prepared.filling;
    const Controls longestHold { 1.0f, 0.0f, 0.0f, 1.0f };

    auto before = makeConstant (2, 10, 0.25f);
    prepared.run (FillingType::lofi, longestHold, before);
    // After ten samples at hold 81, the left counter reads 72.
    ASSERT_EQ (81 - 9, longLineOf (state).holdCounterLeft);

    prepared.reset();
    EXPECT_EQ (0, longLineOf (state).holdCounterLeft);
    EXPECT_EQ (0, longLineOf (state).holdCounterRight);

    auto after = makeConstant (2, 81, 0.5f);
    auto expected = after;
    prepared.run (FillingType::lofi, longestHold, after);

    // All 81 samples come out as the new 0.5. The first sample after the reset captured the input
    // instead of holding the 0.25 from before, and 81 samples are one hold, so that capture lasts
    // the whole block.
    expectSameAudio (after, expected);
}

TEST (LoFi, TwoRecordsDrivenAlikeMakeTheSameDustAcrossResets)
{
    PreparedFillings prepared;
    const Controls dusty { 0.3f, 0.6f, 1.0f, 1.0f };

    // The same noise goes through two records. Equal outputs show that each record's dust comes
    // from its own generator and advances alike.
    const auto driveBoth = [&] (juce::int64 seed)
    {
        auto first = makeNoise (2, 700, 0.5f, seed);
        auto second = first;
        prepared.run (prepared.filling, FillingType::lofi, dusty, first);
        prepared.run (prepared.breadOneFilling, FillingType::lofi, dusty, second);
        expectSameAudio (second, first);
    };

    driveBoth (1);
    const auto generatorBeforeReset = longLineOf (prepared.filling).randomState;
    prepared.reset();
    // reset leaves the generator where it was, and the second drive checks that both records still
    // agree after it.
    EXPECT_EQ (generatorBeforeReset, longLineOf (prepared.filling).randomState);
    driveBoth (2);
}

//==============================================================================
struct DelayCase
{
    float time, spread;
    double leftSeconds, rightSeconds;
};

std::ostream& operator<< (std::ostream& out, const DelayCase& row) { return out << "time " << row.time << ", spread " << row.spread; }

class DelayTimes : public testing::TestWithParam<DelayCase> {};

TEST_P (DelayTimes, DelayTheLeftByTheTimeAndTheRightByTheSpreadMore)
{
    const auto row = GetParam();
    constexpr double sampleRate = 48000.0;
    PreparedFillings prepared (sampleRate);
    // The buffer covers the right channel's delay plus 64 samples. For example, 1.46 s · 48000 =
    // 70080, plus 64 gives 70144.
    auto buffer = impulseSignal (2, (int) std::ceil (row.rightSeconds * sampleRate) + 64);

    prepared.run (FillingType::delay, { row.time, row.spread, 0.0f, 1.0f }, buffer, 512);

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        const auto delaySamples = (ch == 0 ? row.leftSeconds : row.rightSeconds) * sampleRate;
        const auto* out = buffer.getReadPointer (ch);
        // sum is the total of the output samples, and moment / sum gives the impulse's centre in
        // samples. earliest is the largest magnitude found before the impulse may begin.
        double sum = 0.0, moment = 0.0, earliest = 0.0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            sum += out[i];
            moment += i * (double) out[i];

            // The window stops one sample before the whole-sample delay, because the interpolated
            // impulse may already reach that neighbour.
            if (i < (int) delaySamples - 1)
                earliest = std::max (earliest, (double) std::abs (out[i]));
        }

        // The interpolated read splits the impulse over two neighbours, keeping its sum and centre
        // up to the single-precision step of a read position, 1/128 of a sample at 70000 samples.
        EXPECT_EQ (0.0, earliest);
        EXPECT_NEAR (1.0, sum, 0.01);
        EXPECT_NEAR (delaySamples, moment / sum, 0.02);
    }
}

// Time 0 gives 35 ms and time 1 gives 1.385 s. Spread 1 delays the right by a further 75 ms, and
// spread 0.5 by 37.5 ms (0.41 - 0.3725).
INSTANTIATE_TEST_SUITE_P (TimesAndSpreads, DelayTimes,
                          testing::Values (DelayCase { 0.0f, 0.0f, 0.035, 0.035 },
                                           DelayCase { 1.0f, 0.0f, 1.385, 1.385 },
                                           DelayCase { 1.0f, 1.0f, 1.385, 1.46 },
                                           DelayCase { 0.5f, 0.5f, 0.3725, 0.41 }));

TEST (Delay, FeedbackOneRepeatsAtGain088)
{
    PreparedFillings prepared (48000.0);
    // The delay at time 0, 35 ms, is 1680 samples at 48 kHz.
    constexpr int period = 1680; // 35 ms
    // 3.5 periods hold three echoes. Each is summed over a one-period window centred on a multiple
    // of the period, so the interpolated split stays inside one window.
    auto buffer = impulseSignal (1, 3 * period + period / 2);

    prepared.run (FillingType::delay, { 0.0f, 0.0f, 1.0f, 1.0f }, buffer, 512);

    const auto echo = [&buffer] (int k)
    {
        double sum = 0.0;

        for (int i = k * period - period / 2; i < k * period + period / 2; ++i)
            sum += buffer.getSample (0, i);

        return sum;
    };

    EXPECT_NEAR (1.0, echo (1), 1.0e-5);
    // A ratio of 0.88 between successive echoes is the write-back gain 0.88·feedback at feedback
    // 1.
    EXPECT_NEAR (0.88, echo (2) / echo (1), 1.0e-5);
    EXPECT_NEAR (0.88, echo (3) / echo (2), 1.0e-5);
}

//==============================================================================
struct WriteBackCase
{
    FillingType type;
    float feedback;
    double lineOverOutput; // what the line holds beyond the input, per unit of output
};

std::ostream& operator<< (std::ostream& out, const WriteBackCase& row) { return out << typeInfo (row.type).name << ", feedback " << row.feedback; }

class LongLineWriteBack : public testing::TestWithParam<WriteBackCase> {};

TEST_P (LongLineWriteBack, FeedsItsWetSignalBackAtTheFeedbackGain)
{
    // At granular feedback 0.5 the line gets 0.08 + 0.34 = 0.42 of the grain, and the output is
    // 0.72 of it. The line therefore holds 0.42 / 0.72 ≈ 0.583 of the output beyond the input.
    const auto [type, feedback, lineOverOutput] = GetParam();
    PreparedFillings prepared (48000.0);
    const auto& line = longLineOf (prepared.filling).bufferLeft;
    // 9600 samples (0.2 s) from a fresh record, so line[i] is taken as the value written at sample
    // i.
    const auto input = makeNoise (1, 9600, 0.25f);
    auto buffer = input;

    prepared.run (type, { 0.0f, 0.5f, feedback, 1.0f }, buffer);

    double worstError = 0.0, loudest = 0.0;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Subtracting the input leaves only what was fed back, which should be lineOverOutput
        // times the output at that sample.
        const auto fedBack = (double) line[(size_t) i] - input.getSample (0, i);
        worstError = std::max (worstError, std::abs (fedBack - lineOverOutput * buffer.getSample (0, i)));
        loudest = std::max (loudest, (double) std::abs (buffer.getSample (0, i)));
    }

    // A minimum loudness, so a silent output cannot pass the error check trivially.
    EXPECT_GT (loudest, 0.01);
    EXPECT_LT (worstError, 1.0e-6);
}

// Granular writes back (0.08 + 0.68·feedback) of the grain and outputs 0.72 of it; smear writes back
// (0.2 + 0.72·feedback) of its smoothed signal and outputs 0.86 of it; delay writes back 0.88·feedback.
INSTANTIATE_TEST_SUITE_P (Feedback, LongLineWriteBack,
                          testing::Values (WriteBackCase { FillingType::granular, 0.0f, 0.08 / 0.72 },
                                           WriteBackCase { FillingType::granular, 0.5f, 0.42 / 0.72 },
                                           WriteBackCase { FillingType::granular, 1.0f, 0.76 / 0.72 },
                                           WriteBackCase { FillingType::delay, 0.5f, 0.44 },
                                           WriteBackCase { FillingType::delay, 1.0f, 0.88 },
                                           WriteBackCase { FillingType::smear, 0.0f, 0.2 / 0.86 },
                                           WriteBackCase { FillingType::smear, 0.5f, 0.56 / 0.86 },
                                           WriteBackCase { FillingType::smear, 1.0f, 0.92 / 0.86 }));
} // namespace
