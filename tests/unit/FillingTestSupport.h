#pragma once

#include <gtest/gtest.h>

#include "ProcessorTestHelpers.h"

/** Shared ground for the filling tests: a prepared processor, an impulse and state comparisons. */
namespace fillingtests
{
using FillingState = VortelinAudioProcessor::FillingState;
using vortelinTests::makeConstant;
using vortelinTests::makeNoise;
using vortelinTests::expectSameAudio;

enum FillingType
{
    granular = 0, reverb = 1, delay = 2, lofi = 3, smear = 4,
    ringMod = 5, wavefold = 6, resonator = 7, orbit = 8
};

struct Controls
{
    float c1 = 0.5f, c2 = 0.5f, c3 = 0.5f, c4 = 1.0f;
};

/** A processor prepared at `sampleRate` for blocks of up to 512 samples. */
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0)
    {
        processor.prepareToPlay (sampleRate, 512);
    }

    /** Runs a filling over `buffer` in place, in consecutive blocks of at most `blockSize` samples. */
    void run (FillingState& state, int type, Controls controls, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                            juce::jmin (blockSize, buffer.getNumSamples() - start));
            processor.processFilling (block, state, type, controls.c1, controls.c2, controls.c3, controls.c4);
        }
    }

    void run (int type, Controls controls, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        run (processor.fillingState, type, controls, buffer, blockSize);
    }

    VortelinAudioProcessor processor;
};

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
inline void expectSameFillingState (const FillingState& a, const FillingState& b)
{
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
    EXPECT_EQ (a.oscPhase, b.oscPhase);
    EXPECT_EQ (a.resonatorIndex, b.resonatorIndex);
    EXPECT_EQ (-1, firstDifference (a.resonatorLeft, b.resonatorLeft));
    EXPECT_EQ (-1, firstDifference (a.resonatorRight, b.resonatorRight));
    EXPECT_EQ (a.lowpassState[0], b.lowpassState[0]);
    EXPECT_EQ (a.lowpassState[1], b.lowpassState[1]);
    EXPECT_EQ (a.lastType, b.lastType);
}

} // namespace fillingtests
