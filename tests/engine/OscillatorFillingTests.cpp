/*
 * Checks the ring modulator, orbit, wavefold and resonator fillings against results worked out by
 * hand: a pure sine carrier, complementary channel gains, a bounded fold that decays to silence,
 * and an echo one period later. Most tests build a buffer with makeConstant, makeNoise or
 * impulseSignal, run it through a PreparedFillings with four control values, and compare samples
 * or peaks. The wavefold tests also compare FastArithmetic with PlainArithmetic, first on
 * triangleFold alone and then on whole blocks run through the filling and breadOneFilling states
 * of one PreparedFillings. The last tests switch types and move controls between blocks, so state
 * left by earlier blocks must not leak into later ones.
 */
#include "FillingTestSupport.h"

#include <cmath>

using namespace fillingtests;

namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

/** The resonator's loop low-pass coefficient at damping 0 (12 kHz). */
float undampedCoefficient (double sampleRate)
{
    // One-pole coefficient 1 − e^(−2π·fc/sr) for fc = 12 kHz; at 44.1 kHz the exponent is about
    // −1.71, so the coefficient is about 1 − 0.181 = 0.819, and the resonator tests scale their
    // expected first echo by it.
    return (float) (1.0 - std::exp (-twoPi * 12000.0 / sampleRate));
}

// Gives both channels the same samples, so any difference between them after processing comes only
// from how the filling treats the two channels.
void copyLeftToRight (juce::AudioBuffer<float>& buffer)
{
    buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

// Takes an end index rather than a count, giving the peak absolute value over samples start to end
// − 1.
float largestMagnitude (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    return buffer.getMagnitude (channel, start, end - start);
}

//==============================================================================
struct CarrierCase
{
    // The normalised control handed to the filling.
    float frequency;
    // The carrier rate in Hz that this control value must produce.
    double hertz;
};

// Lets gtest print a readable parameter in failure messages instead of raw bytes.
std::ostream& operator<< (std::ostream& out, const CarrierCase& row) { return out << "frequency " << row.frequency; }

class RingModCarrier : public testing::TestWithParam<CarrierCase> {};

TEST_P (RingModCarrier, ShapeZeroMultipliesByAPureSine)
{
    const auto [frequency, hertz] = GetParam();
    constexpr double sampleRate = 48000.0;
    PreparedFillings prepared (sampleRate);
    // A constant input of 1 makes the ring-modulated output equal to the carrier itself.
    auto buffer = makeConstant (2, 4800, 1.0f);

    prepared.run (FillingType::ringMod, { frequency, 0.0f, 0.0f, 1.0f }, buffer);

    double worstError = 0.0;

    // Both channels must hold the same sine, starting at phase zero on sample 0; the reference is
    // computed in double, so the 1e-6 limit measures the filling's own error.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            worstError = std::max (worstError, std::abs (buffer.getSample (ch, i) - std::sin (twoPi * i * hertz / sampleRate)));

    EXPECT_LT (worstError, 1.0e-6);
}

// 12·100^frequency Hz.
INSTANTIATE_TEST_SUITE_P (Frequencies, RingModCarrier, testing::Values (CarrierCase { 0.0f, 12.0 },
                                                                        CarrierCase { 0.5f, 120.0 },
                                                                        CarrierCase { 1.0f, 1200.0 }));

// With identical input channels, stereo 0 must give bit-identical outputs and stereo 1 must give a
// right channel that is the negated left, for a plain sine (shape 0) and for a shaped carrier
// (0.7).
TEST (RingMod, StereoZeroSharesTheCarrierAndStereoOneInvertsIt)
{
    for (const auto shape : { 0.0f, 0.7f })
    {
        SCOPED_TRACE (shape);
        PreparedFillings prepared;
        auto input = makeNoise (2, 4000, 0.9f);
        copyLeftToRight (input);

        auto shared = input;
        // Controls are frequency 0.4, the shape under test and stereo 0.
        prepared.run (prepared.filling, FillingType::ringMod, { 0.4f, shape, 0.0f, 1.0f }, shared);
        // Without this check, an all-silent output would make both channel comparisons below pass
        // trivially.
        EXPECT_GT (largestMagnitude (shared, 0, 0, 4000), 0.01f);

        auto inverted = input;
        // breadOneFilling is a second, separate filling state, so this run does not continue from
        // the state the shared run left.
        prepared.run (prepared.breadOneFilling, FillingType::ringMod, { 0.4f, shape, 1.0f, 1.0f }, inverted);

        float worstShared = 0.0f, worstInverted = 0.0f;

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            worstShared = std::max (worstShared, std::abs (shared.getSample (1, i) - shared.getSample (0, i)));
            worstInverted = std::max (worstInverted, std::abs (inverted.getSample (1, i) + inverted.getSample (0, i)));
        }

        // Exact equality: when the carrier is shared, equal inputs must round the same way on both
        // channels.
        EXPECT_EQ (0.0f, worstShared);
        EXPECT_LT (worstInverted, 1.0e-6f);
    }
}

//==============================================================================
struct OrbitCase
{
    // Controls for orbit; the second control, depth, is always passed as zero by the test that
    // uses these cases.
    float rate, stereo, amount;
};

std::ostream& operator<< (std::ostream& out, const OrbitCase& row) { return out << "rate " << row.rate << ", stereo " << row.stereo << ", amount " << row.amount; }

class OrbitWithoutDepth : public testing::TestWithParam<OrbitCase> {};

// With zero depth the output must be bit-identical to the input, whatever the rate, stereo and
// fourth control are.
TEST_P (OrbitWithoutDepth, PassesTheInput)
{
    const auto [rate, stereo, amount] = GetParam();
    PreparedFillings prepared;
    // The amplitude of 1.9 goes past full scale, so any limiting or gain on the dry path would
    // show.
    const auto input = makeNoise (2, 4000, 1.9f);
    auto buffer = input;

    prepared.run (FillingType::orbit, { rate, 0.0f, stereo, amount }, buffer);

    expectSameAudio (buffer, input);
}

INSTANTIATE_TEST_SUITE_P (Settings, OrbitWithoutDepth, testing::Values (OrbitCase { 0.0f, 0.0f, 1.0f },
                                                                        OrbitCase { 1.0f, 1.0f, 1.0f },
                                                                        OrbitCase { 0.5f, 1.0f, 0.4f },
                                                                        OrbitCase { 0.8f, 0.0f, 0.7f }));

TEST (Orbit, FullDepthAndStereoOneAlternateTheChannelsGains)
{
    // Rate 1 is 16 Hz: two full cycles in 6000 samples at 48 kHz.
    PreparedFillings prepared (48000.0);
    auto buffer = makeConstant (2, 6000, 1.0f);

    // Rate 1, depth 1 and stereo 1 on a constant input of 1 make each output sample equal to that
    // channel's gain.
    prepared.run (FillingType::orbit, { 1.0f, 1.0f, 1.0f, 1.0f }, buffer);

    float worstSum = 0.0f;
    auto range = buffer.findMinMax (0, 0, buffer.getNumSamples());

    // The gains must be complementary: left plus right equals 1 on every sample.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        worstSum = std::max (worstSum, std::abs (buffer.getSample (0, i) + buffer.getSample (1, i) - 1.0f));

    EXPECT_LT (worstSum, 1.0e-6f);
    // Over two full cycles the left gain must reach both 0 and 1, each within 1e-4.
    EXPECT_LT (range.getStart(), 1.0e-4f);
    EXPECT_GT (range.getEnd(), 1.0f - 1.0e-4f);
}

//==============================================================================
class WavefoldSymmetry : public testing::TestWithParam<float> {};

// Zero input must come out as exact zero for every fold amount, tone and symmetry, so the
// symmetry's bias must leave no offset behind.
TEST_P (WavefoldSymmetry, FoldsSilenceToSilence)
{
    const auto symmetry = GetParam();

    for (const auto folds : { 0.0f, 0.4f, 1.0f })
        for (const auto tone : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (folds) + " folds, " + juce::String (tone) + " tone");
            PreparedFillings prepared;
            auto buffer = makeConstant (2, 2000, 0.0f);

            prepared.run (FillingType::wavefold, { folds, symmetry, tone, 1.0f }, buffer);

            EXPECT_EQ (0.0f, largestMagnitude (buffer, 0, 0, 2000));
            EXPECT_EQ (0.0f, largestMagnitude (buffer, 1, 0, 2000));
        }
}

TEST_P (WavefoldSymmetry, StaysWithinTheFoldsPeakAndDecaysToSilence)
{
    const auto symmetry = GetParam();
    PreparedFillings prepared;

    // The fold's peak is 0.5 + |bias|/π, bias 1.5·(symmetry − 0.5) being within ±π/2.
    const auto peak = 0.5f + (float) (std::abs (1.5 * (symmetry - 0.5)) / juce::MathConstants<double>::pi);
    // An amplitude of 2 drives the fold well past its first peak.
    auto loud = makeNoise (2, 4000, 2.0f);
    prepared.run (FillingType::wavefold, { 1.0f, symmetry, 1.0f, 1.0f }, loud);
    EXPECT_LE (largestMagnitude (loud, 0, 0, 4000), peak + 1.0e-6f);
    EXPECT_LE (largestMagnitude (loud, 1, 0, 4000), peak + 1.0e-6f);

    // At tone 0 the low-pass sits at 180 Hz: 4800 samples take it down by far more than 20 decades.
    auto silence = makeConstant (2, 4800, 0.0f);
    prepared.run (FillingType::wavefold, { 1.0f, symmetry, 0.0f, 1.0f }, silence);
    EXPECT_LT (largestMagnitude (silence, 0, 4700, 4800), 1.0e-20f);
    EXPECT_LT (largestMagnitude (silence, 1, 4700, 4800), 1.0e-20f);
}

// Includes 0.5, which has no bias, and both ends, where the bias is largest.
INSTANTIATE_TEST_SUITE_P (Symmetries, WavefoldSymmetry, testing::Values (0.0f, 0.2f, 0.5f, 0.77f, 1.0f));

//==============================================================================
// The fast arithmetic folds in closed form away from the triangle's peaks. The library's sinf is
// within 0.56 ulp; near a peak the arcsine's slope, 1 / cos (fold), amplifies that, and from a
// fold of 1.5 on the library itself is called. So the two differ by at most 0.56 ulp / sin (π/2 − 1.5),
// plus an ulp of the arcsine and half an ulp of the closed form's rounding, at 1.5.
TEST (WavefoldTriangle, TheClosedFormStaysWithinTheLibrarysRounding)
{
    // 0x1p-23 is the spacing of floats between 1 and 2; 0x1p-24, used below, is their spacing
    // between 0.5 and 1, where sinf's results near a peak lie.
    constexpr auto ulpBetweenOneAndTwo = 0x1p-23;
    // Worked: sin(π/2 − 1.5) ≈ 0.0707, so 0.56 · 5.96e-8 / 0.0707 ≈ 4.72e-7; adding 1.5 · 1.19e-7
    // ≈ 1.79e-7 gives a bound of about 6.5e-7.
    const auto bound = 0.56 * 0x1p-24 / std::sin (juce::MathConstants<double>::halfPi - 1.5) + 1.5 * ulpBetweenOneAndTwo;

    auto worst = 0.0;
    auto worstAt = 0.0f;

    // Differences are taken in double, so subtracting the two floats adds no rounding of its own;
    // worstAt records where the largest difference occurred, for the failure message.
    const auto compare = [&] (float y)
    {
        const auto difference = std::abs ((double) FastArithmetic::triangleFold (y) - (double) PlainArithmetic::triangleFold (y));

        if (difference > worst)
        {
            worst = difference;
            worstAt = y;
        }
    };

    // A sweep over the folds a full-scale input can reach at the largest gain, ...
    for (auto y = -40.0f; y <= 40.0f; y += 0.000123f)
        compare (y);

    // ... and every float around each peak and each edge of the closed form, where the bound is taken.
    for (int turn = -12; turn <= 12; ++turn)
        for (const auto centre : { 1.5, juce::MathConstants<double>::halfPi, -1.5, -juce::MathConstants<double>::halfPi })
        {
            // Turns −12 to 12 shift each centre by multiples of π, reaching about 12π + π/2 ≈
            // 39.3, inside the ±40 sweep.
            auto y = (float) (centre + turn * juce::MathConstants<double>::pi);

            // Steps 20000 floats down and then compares 40000 floats upward, covering each point
            // from both sides; near 1.5 that spans about ±0.0024, near 39 about ±0.076.
            for (int step = 0; step < 20000; ++step)
                y = std::nextafter (y, -100.0f);

            for (int step = 0; step < 40000; ++step, y = std::nextafter (y, 100.0f))
                compare (y);
        }

    EXPECT_LE (worst, bound) << "at " << worstAt;
}

TEST (WavefoldTriangle, FarOutAndNonFiniteInputsAreTheLibrarysOwn)
{
    // Inputs from 65537 up, the infinities and NaN are compared with the plain result; NaN is
    // checked with isnan, because NaN never compares equal.
    for (const auto y : { 65537.0f, -1.0e6f, 3.0e38f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        const auto plain = PlainArithmetic::triangleFold (y);
        const auto fast = FastArithmetic::triangleFold (y);

        if (std::isnan (plain))
            EXPECT_TRUE (std::isnan (fast)) << "at " << y;
        else
            EXPECT_EQ (plain, fast) << "at " << y;
    }

    // The fast form must return these two inputs unchanged and exactly.
    EXPECT_EQ (0.0f, FastArithmetic::triangleFold (0.0f));
    EXPECT_EQ (0.75f, FastArithmetic::triangleFold (0.75f));
}

// The fast wavefold works both channels of a sample side by side. Its fold is within 7e-7 / π of
// the plain one's (above); at tone 1 the low-pass takes 0.85 of each step, so its own rounding
// (an ulp below 1, 6e-8) adds at most 6e-8 / 0.85; the mix with inputs up to 2 rounds twice at
// an ulp of 2 (2.4e-7).
TEST (Wavefold, TheFastEngineFollowsThePlainOneInStereoAndMono)
{
    // Worked: 7e-7/π ≈ 2.23e-7, 6e-8/0.85 ≈ 7.1e-8 and 2 · 2^-22 ≈ 4.77e-7, for a total of about
    // 7.7e-7.
    constexpr auto bound = 7.0e-7 / juce::MathConstants<double>::pi + 6.0e-8 / 0.85 + 2 * 0x1p-22;
    // Full folds, symmetry 0.8 and tone 1, where the low-pass takes the share named above.
    const Controls controls { 1.0f, 0.8f, 1.0f, 1.0f };

    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        auto input = makeNoise (numChannels, 6000, 2.0f, 7);
        // Both special samples are on channel 0 only, so in stereo the other channel checks that
        // they do not spread across the pair.
        input.setSample (0, 1000, 1.0e5f);   // beyond the closed form's inputs
        input.setSample (0, 5000, std::numeric_limits<float>::quiet_NaN());

        PreparedFillings prepared;
        auto fast = input, plain = input;

        // Twelve blocks of 500, so state carried across block boundaries is compared as well as
        // the samples.
        for (int start = 0; start < input.getNumSamples(); start += 500)
        {
            // These buffers refer to the existing memory at an offset, so processing writes
            // straight into fast and plain.
            juce::AudioBuffer<float> fastBlock (fast.getArrayOfWritePointers(), numChannels, start, 500);
            juce::AudioBuffer<float> plainBlock (plain.getArrayOfWritePointers(), numChannels, start, 500);
            prepared.filling.process<FastArithmetic> (fastBlock, FillingType::wavefold, controls);
            prepared.breadOneFilling.process<PlainArithmetic> (plainBlock, FillingType::wavefold, controls);
        }

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto f = fast.getSample (ch, i), p = plain.getSample (ch, i);

                // Where the plain result is NaN, the fast one must be NaN too; ASSERT stops at the
                // first mismatch instead of reporting every later sample.
                if (std::isnan (p))
                    ASSERT_TRUE (std::isnan (f)) << "channel " << ch << ", sample " << i;
                else
                    ASSERT_LE (std::abs ((double) f - (double) p), bound) << "channel " << ch << ", sample " << i;
            }

        // After the same blocks both engines must have advanced the oscillator phase and resonator
        // index identically, bit for bit.
        EXPECT_EQ (oscillatorOf (prepared.filling).oscPhase, oscillatorOf (prepared.breadOneFilling).oscPhase);
        EXPECT_EQ (oscillatorOf (prepared.filling).resonatorIndex, oscillatorOf (prepared.breadOneFilling).resonatorIndex);
    }
}

//==============================================================================
struct PeriodCase
{
    double sampleRate;
    float pitch;
    // The first sample the delayed impulse reaches.
    int firstEcho;     // the first sample the delayed impulse reaches
    // The impulse's share at that sample after the interpolated read.
    float firstWeight; // its share there after the interpolated read
};

std::ostream& operator<< (std::ostream& out, const PeriodCase& row) { return out << row.sampleRate << " Hz, pitch " << row.pitch; }

class ResonatorPeriod : public testing::TestWithParam<PeriodCase> {};

// With decay 0 nothing is fed back, so the output is silent until the first echo, which is the
// interpolation weight times the loop coefficient.
TEST_P (ResonatorPeriod, DecayZeroReturnsTheInputLowPassedOnePeriodLater)
{
    const auto [sampleRate, pitch, firstEcho, firstWeight] = GetParam();
    PreparedFillings prepared (sampleRate);
    auto buffer = impulseSignal (2, 1200);

    prepared.run (FillingType::resonator, { pitch, 0.0f, 0.0f, 1.0f }, buffer, 128);

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        EXPECT_EQ (0.0f, largestMagnitude (buffer, ch, 0, firstEcho));
        // Worked at pitch 1: the 24.5-sample delay splits the impulse between samples 24 and 25 at
        // 0.5 each, so sample 24 holds 0.5 × 0.819 ≈ 0.41; at pitch 0 the 980-sample delay is
        // whole and the weight is 1.
        EXPECT_FLOAT_EQ (firstWeight * undampedCoefficient (sampleRate), buffer.getSample (ch, firstEcho));
    }
}

// The period is sr / (45·40^pitch): 980 samples at pitch 0 and 24.5 at pitch 1, at 44.1 kHz.
INSTANTIATE_TEST_SUITE_P (Pitches, ResonatorPeriod, testing::Values (PeriodCase { 44100.0, 0.0f, 980, 1.0f },
                                                                     PeriodCase { 44100.0, 1.0f, 24, 0.5f }));

TEST (Resonator, AReadThatRoundsUpToTheLineLengthWrapsToItsStart)
{
    // At this rate pitch 0's period is a hair over 980 samples. At index 980 the read lies just
    // before 0, and bringing it into the line rounds it, in single precision, to the line length.
    constexpr double sampleRate = 44100.0001;
    PreparedFillings prepared (sampleRate);
    const auto lineLength = (float) oscillatorOf (prepared.filling).resonatorLeft.size();
    // Worked: 44100.0001/45 is about 980.0000022, so the read position is about −2.2e-6.
    const auto position = (float) (980.0 - sampleRate / 45.0);
    ASSERT_LT (position, 0.0f);
    // Precondition for the case under test: adding the line length in single precision rounds that
    // small negative value to exactly the line length.
    ASSERT_EQ (lineLength, position + lineLength);

    auto buffer = impulseSignal (2, 1000);
    prepared.run (FillingType::resonator, { 0.0f, 0.0f, 0.0f, 1.0f }, buffer, 128);

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        EXPECT_EQ (0.0f, largestMagnitude (buffer, ch, 0, 980));
        // Exact equality: the rounded read must act as a read of the line's start and give the
        // full coefficient, with nothing lost to interpolation.
        EXPECT_EQ (undampedCoefficient (sampleRate), buffer.getSample (ch, 980));
    }
}

class ResonatorDecay : public testing::TestWithParam<float> {};

TEST_P (ResonatorDecay, FeedsBackItsDampedSignalAtPoint96OfTheDecay)
{
    const auto decay = GetParam();
    // Worked: decay 0.5 gives feedback 0.48, and decay 0 gives none, so the line then holds the
    // input alone.
    const auto feedback = 0.96f * decay;
    PreparedFillings prepared (44100.0);
    const auto& line = oscillatorOf (prepared.filling).resonatorLeft;

    // Fewer samples than the line holds, so sample i is still at index i.
    const auto input = makeNoise (1, 4000, 0.5f);
    auto buffer = input;
    prepared.run (FillingType::resonator, { 0.7f, decay, 0.3f, 1.0f }, buffer);

    float worstError = 0.0f;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The value written to the line is the input scaled by 1 − feedback plus the output scaled
        // by feedback; only the left line is checked, since the input is mono.
        const auto expected = input.getSample (0, i) * (1.0f - feedback) + buffer.getSample (0, i) * feedback;
        worstError = std::max (worstError, std::abs (line[(size_t) i] - expected));
    }

    // Guards against a silent output, which would leave the line check testing almost nothing.
    EXPECT_GT (largestMagnitude (buffer, 0, 0, 4000), 0.01f);
    EXPECT_LT (worstError, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Decays, ResonatorDecay, testing::Values (0.0f, 0.5f, 1.0f));

//==============================================================================
struct SwitchCase
{
    // The type under test and the type run between its two uses.
    FillingType type, inBetween;
};

std::ostream& operator<< (std::ostream& out, const SwitchCase& row) { return out << typeInfo (row.type).name << " after " << typeInfo (row.inBetween).name; }

class OscillatorTypeSwitch : public testing::TestWithParam<SwitchCase> {};

// used runs the type, then another type, then the type again; its last output must match a fresh
// state running the type once, so returning to a type restarts its oscillator and memory.
TEST_P (OscillatorTypeSwitch, ComingBackStartsFromSilenceAndPhaseZero)
{
    const auto [type, inBetween] = GetParam();
    const Controls controls { 0.4f, 0.7f, 0.3f, 1.0f };
    PreparedFillings used, fresh;

    // Distinct seeds 1, 2 and 3 keep the warm-up, in-between and final inputs different.
    auto warmUp = makeNoise (2, 3000, 0.8f, 1);
    used.run (type, controls, warmUp);
    auto between = makeNoise (2, 300, 0.8f, 2);
    used.run (inBetween, controls, between);

    auto again = makeNoise (2, 2000, 0.8f, 3);
    auto reference = again;
    used.run (type, controls, again);
    fresh.run (type, controls, reference);

    expectSameAudio (again, reference);
}

INSTANTIATE_TEST_SUITE_P (Sequences, OscillatorTypeSwitch,
                          testing::Values (SwitchCase { FillingType::wavefold, FillingType::resonator },
                                           SwitchCase { FillingType::resonator, FillingType::wavefold },
                                           SwitchCase { FillingType::ringMod, FillingType::orbit },
                                           SwitchCase { FillingType::orbit, FillingType::ringMod },
                                           SwitchCase { FillingType::resonator, FillingType::granular },
                                           SwitchCase { FillingType::wavefold, FillingType::lofi },
                                           SwitchCase { FillingType::ringMod, FillingType::reverb }));

//==============================================================================
// Every type reads all three of its controls: a change of any one between two blocks must
// change the next block, however long the controls stood still before.
TEST (OscillatorControls, EachChangeBetweenBlocksTakesEffectAtTheNextBlock)
{
    const Controls standing { 0.4f, 0.7f, 0.3f, 1.0f };
    // Pointers to the first three controls; the fourth stays at 1 throughout.
    float Controls::* const controls[] { &Controls::first, &Controls::second, &Controls::third };

    for (const auto type : { FillingType::ringMod, FillingType::wavefold, FillingType::resonator, FillingType::orbit })
        for (const auto control : controls)
        {
            // Prints the control's position, 0 to 2, as its distance from first.
            SCOPED_TRACE (testing::Message() << typeInfo (type).name << ", control " << (&(standing.*control) - &standing.first));
            PreparedFillings changed, unchanged;

            // Four identical blocks give both states the same history before only one of them sees
            // the change.
            for (unsigned block = 0; block < 4; ++block)
            {
                auto audio = makeNoise (2, 256, 0.8f, block + 1);
                auto copy = audio;
                changed.run (type, standing, audio);
                unchanged.run (type, standing, copy);
            }

            auto moved = standing;
            // The largest standing value is 0.7, so adding 0.2 keeps every control within 0 to 1.
            moved.*control += 0.2f;
            auto afterChange = makeNoise (2, 256, 0.8f, 9);
            auto afterNoChange = afterChange;
            changed.run (type, moved, afterChange);
            unchanged.run (type, standing, afterNoChange);

            EXPECT_GT (largestDifference (afterChange, afterNoChange), 0.0f);
        }
}
} // namespace
