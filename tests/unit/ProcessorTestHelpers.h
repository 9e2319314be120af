/*
 * Shared helpers for processor tests: the 48 kHz rate, plain-unit parameter writes and reads by
 * id, snapshots of every value in parameterIds order, and splitting a buffer into host-sized
 * blocks processed in place.
 */
#pragma once

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "../engine/AudioTestHelpers.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace vortelinTests
{
    constexpr double sampleRate = 48000.0;

    /** Sets plain parameter values (types as indices, knobs 0 to 1, output in dB). */
    inline void setParameters (VortelinAudioProcessor& processor,
                               std::initializer_list<std::pair<const char*, float>> values)
    {
        /* Writes go one at a time in the list's order, each through setParameterPlain on the
           processor's value tree state. */
        for (const auto& [id, value] : values)
            setParameterPlain (processor.getValueTreeState(), id, value);
    }

    inline float plainValue (VortelinAudioProcessor& processor, const juce::String& id)
    {
        /* The raw value is in plain units, e.g. dB for output, not normalized to 0..1. */
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    }

    /** All sixteen plain values, in parameter order. */
    inline std::vector<float> allPlainValues (VortelinAudioProcessor& processor)
    {
        std::vector<float> values;

        /* Follows parameterIds, so two snapshots compare element by element. */
        for (auto* id : parameterIds)
            values.push_back (plainValue (processor, id));

        return values;
    }

    /** All sixteen plain values as the processor hands them to its engine. */
    inline AudioEngine::ParameterValues engineValues (VortelinAudioProcessor& processor)
    {
        const auto values = allPlainValues (processor);
        AudioEngine::ParameterValues array;
        /* Copies as many values as parameterIds holds, so the array must have at least that many
           slots. */
        std::copy (values.begin(), values.end(), array.begin());
        return array;
    }

    inline void processInBlocks (VortelinAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
    {
        juce::MidiBuffer midi;

        /* A tail shorter than blockSize becomes its own block: 1000 samples at 256 give 256, 256,
           256 and 232. Each block refers into audio's memory, so the output replaces the input. */
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                            juce::jmin (blockSize, audio.getNumSamples() - start));
            processor.processBlock (block, midi);
        }
    }
}
