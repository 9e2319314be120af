#pragma once

#include <gtest/gtest.h>

#include "PluginProcessor.h"

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace vortelinTests
{
    constexpr double sampleRate = 48000.0;

    /** Sets plain parameter values (types as indices, knobs 0 to 1, output in dB). */
    inline void setParameters (VortelinAudioProcessor& processor,
                               std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [id, value] : values)
            setParameterPlain (processor.getValueTreeState(), id, value);
    }

    inline float plainValue (VortelinAudioProcessor& processor, const juce::String& id)
    {
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    }

    /** All sixteen plain values, in parameter order. */
    inline std::vector<float> allPlainValues (VortelinAudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* id : parameterIds)
            values.push_back (plainValue (processor, id));

        return values;
    }

    inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level, unsigned seed = 1)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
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
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
        ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

        for (int channel = 0; channel < actual.getNumChannels(); ++channel)
            for (int i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                    << "channel " << channel << ", sample " << i;
    }

    /** Every delay, long and resonator line of the processor. */
    inline std::vector<ClearableLine*> allLines (VortelinAudioProcessor& processor)
    {
        std::vector<ClearableLine*> lines;

        for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
            for (auto* line : { &stage->delayLeft, &stage->delayRight })
                lines.push_back (line);

        for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
            for (auto* line : { &state->bufferLeft, &state->bufferRight, &state->resonatorLeft, &state->resonatorRight })
                lines.push_back (line);

        return lines;
    }

    inline void expectLineSilent (const ClearableLine& line)
    {
        for (size_t i = 0; i < line.size(); ++i)
            ASSERT_EQ (line[i], 0.0f) << "index " << i;
    }

    inline void processInBlocks (VortelinAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
    {
        juce::MidiBuffer midi;

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                            juce::jmin (blockSize, audio.getNumSamples() - start));
            processor.processBlock (block, midi);
        }
    }
}
