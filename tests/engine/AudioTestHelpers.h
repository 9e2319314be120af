/*
 * Test helpers for audio blocks. Some make seeded noise or constant blocks. Others compare two
 * blocks exactly, either by float value or by bit pattern, or report the largest difference
 * between their samples.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <random>

namespace vortelinTests
{
    inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level, unsigned seed = 1)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        /* The same seed gives the same samples, so two calls with equal arguments build identical
           buffers. The channels draw one after another from one generator, so they differ from
           each other. */
        std::minstd_rand random (seed);
        std::uniform_real_distribution<float> distribution (-level, level);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, distribution (random));

        return buffer;
    }

    inline juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

        return buffer;
    }

    /** Sample for sample, bit for bit. */
    inline void expectSameAudio (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        /* ASSERT rather than EXPECT, so a shape mismatch returns before the loops read past the
           shorter buffer, and the first differing sample ends the check. */
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
        ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

        for (int channel = 0; channel < actual.getNumChannels(); ++channel)
            for (int i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                    << "channel " << channel << ", sample " << i;
    }

    inline std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        /* memcpy reads the float's bit pattern without breaking aliasing rules. For example, 0.0f
           gives 0, while -0.0f sets only the sign bit, 0x80000000. */
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    /** Bit for bit, so that 0 and -0 count as different. */
    inline void expectSameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        /* Only expected's shape is walked and actual's is not checked, so actual must have at
           least as many channels and samples. */
        for (int channel = 0; channel < expected.getNumChannels(); ++channel)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ (bitsOf (actual.getSample (channel, i)), bitsOf (expected.getSample (channel, i)))
                    << "channel " << channel << ", sample " << i << ": " << actual.getSample (channel, i)
                    << " against " << expected.getSample (channel, i);
    }

    /** The largest difference between two blocks of the same shape, sample for sample. */
    inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        auto largest = 0.0f;

        /* Walks a's shape, so b must be at least as large. Identical or empty blocks give 0. */
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

        return largest;
    }
}
