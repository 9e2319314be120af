#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** One factory recipe: the three choices as choice indices and the twelve knobs. output is not
    part of a recipe. */
struct FactoryPreset
{
    const char* name;
    juce::int32 breadType, breadMode, fillingType;
    float left1, left2, left3, right1, right2, right3;
    float fill1, fill2, fill3, fill4, toast, bite;
};

inline constexpr int numFactoryPresets = 16;
extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

/** Writes recipe `index` into the parameters, one change gesture per parameter. An index outside
    the sixteen changes nothing and returns false. */
bool applyFactoryPreset (juce::AudioProcessorValueTreeState& parameters, int index);
