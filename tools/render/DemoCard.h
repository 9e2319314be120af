#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What one card of the demo shows: a recipe's name and settings, and its audio beside the dry
    clip's. The dry clip's own card has a description in place of settings and one column. */
struct DemoCard
{
    /** A parameter as the host shows it, with its position in its range from 0 to 1. */
    struct Setting
    {
        juce::String name, text;
        float position = 0.0f;
    };

    /** The settings of one layer, under a headline such as "filter · link". */
    struct SettingsGroup
    {
        juce::String title, headline;
        std::vector<Setting> settings;
    };

    juce::String kicker, title, description;
    std::vector<SettingsGroup> groups;

    const juce::AudioBuffer<float>* dry = nullptr;
    const juce::AudioBuffer<float>* processed = nullptr;
    double sampleRate = 48000.0;
    /** How many samples of the audio are the clip; a processed version runs on into its tail. */
    int clipLength = 0;
};

inline constexpr int demoCardWidth = 1600;
inline constexpr int demoCardHeight = 900;

/** Paints the card in the product's dark palette with plain fonts of JUCE's default typeface. */
juce::Image paintDemoCard (const DemoCard& card);

/** Writes the card as a PNG; a failure leaves no partial file. */
juce::Result writePng (const juce::Image& image, const juce::File& target);
