#pragma once

#include "AudioTestHelpers.h"
#include "dsp/Chain.h"

/** Shared ground for the filling tests: prepared filling engines, an impulse and state comparisons. */
namespace fillingtests
{
using vortelinTests::makeConstant;
using vortelinTests::makeNoise;
using vortelinTests::expectSameAudio;
using vortelinTests::largestDifference;

/** The filling controls with the amount fully wet unless said otherwise. */
struct Controls
{
    float first = 0.5f, second = 0.5f, third = 0.5f, amount = 1.0f;

    operator FillingControls() const noexcept   { return { first, second, third, amount }; }
};

/** The chain's three filling engines, prepared at `sampleRate` for blocks of up to 512 samples. */
struct PreparedFillings
{
    explicit PreparedFillings (double sampleRate = 48000.0)
    {
        for (auto* state : { &filling, &breadOneFilling, &breadTwoFilling })
            state->prepare (sampleRate, 512);
    }

    /** Runs a filling over `buffer` in place, in consecutive blocks of at most `blockSize` samples. */
    static void run (FillingState& state, FillingType type, Controls controls, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                            juce::jmin (blockSize, buffer.getNumSamples() - start));
            state.process (block, type, controls);
        }
    }

    void run (FillingType type, Controls controls, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        run (filling, type, controls, buffer, blockSize);
    }

    void reset()
    {
        for (auto* state : { &filling, &breadOneFilling, &breadTwoFilling })
            state->reset();
    }

    FillingState filling, breadOneFilling, breadTwoFilling;
};

inline const LongLineFilling::Memory& longLineOf (const FillingState& state)       { return state.getLongLine().getMemory(); }
inline const OscillatorFilling::Memory& oscillatorOf (const FillingState& state)   { return state.getOscillator().getMemory(); }

/** Every line of the chain: the breads' four delay lines, then per filling its two long lines and
    its two resonator lines. */
inline std::vector<const ClearableLine*> allLines (const Chain& chain)
{
    std::vector<const ClearableLine*> lines;

    for (const auto* stage : { &chain.getBreadOneStage(), &chain.getBreadTwoStage() })
        for (const auto* line : { &stage->getMemory().delayLeft, &stage->getMemory().delayRight })
            lines.push_back (line);

    for (const auto* state : { &chain.getFillingState(), &chain.getBreadOneFillingState(), &chain.getBreadTwoFillingState() })
        for (const auto* line : { &longLineOf (*state).bufferLeft, &longLineOf (*state).bufferRight,
                                  &oscillatorOf (*state).resonatorLeft, &oscillatorOf (*state).resonatorRight })
            lines.push_back (line);

    return lines;
}

/** A unit impulse at sample 0 on every channel. */
inline juce::AudioBuffer<float> impulseSignal (int channels, int samples)
{
    auto buffer = makeConstant (channels, samples, 0.0f);

    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample (ch, 0, 1.0f);

    return buffer;
}

/** The first index at which two lines differ, or -1 when they hold the same samples. */
inline long firstDifference (const ClearableLine& a, const ClearableLine& b)
{
    if (a.size() != b.size())
        return 0;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return (long) i;

    return -1;
}

/** Every field the long-line and oscillator fillings touch. */
inline void expectSameFillingState (const FillingState& first, const FillingState& second)
{
    const auto& a = longLineOf (first);
    const auto& b = longLineOf (second);
    EXPECT_EQ (-1, firstDifference (a.bufferLeft, b.bufferLeft));
    EXPECT_EQ (-1, firstDifference (a.bufferRight, b.bufferRight));
    EXPECT_EQ (a.writeIndex, b.writeIndex);
    EXPECT_EQ (a.heldLeft, b.heldLeft);
    EXPECT_EQ (a.heldRight, b.heldRight);
    EXPECT_EQ (a.holdCounterLeft, b.holdCounterLeft);
    EXPECT_EQ (a.holdCounterRight, b.holdCounterRight);
    EXPECT_EQ (a.smearLeft, b.smearLeft);
    EXPECT_EQ (a.smearRight, b.smearRight);
    EXPECT_EQ (a.randomState, b.randomState);
    EXPECT_EQ (a.lfoPhase, b.lfoPhase);

    const auto& p = oscillatorOf (first);
    const auto& q = oscillatorOf (second);
    EXPECT_EQ (p.oscPhase, q.oscPhase);
    EXPECT_EQ (p.resonatorIndex, q.resonatorIndex);
    EXPECT_EQ (-1, firstDifference (p.resonatorLeft, q.resonatorLeft));
    EXPECT_EQ (-1, firstDifference (p.resonatorRight, q.resonatorRight));
    EXPECT_EQ (p.lowpassState[0], q.lowpassState[0]);
    EXPECT_EQ (p.lowpassState[1], q.lowpassState[1]);
    EXPECT_EQ (p.lastType, q.lastType);
}

} // namespace fillingtests
