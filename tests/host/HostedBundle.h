#pragma once

#include <HostedPlugin.h>

#include <gtest/gtest.h>

/** Helpers shared by the host-level tests: the bundle of this build, loaded as a DAW loads it. */
namespace hostTests
{
    constexpr double defaultSampleRate = 48000.0;
    constexpr int defaultBlockSize = 512;

    /** The names a host shows for the plug-in's own sixteen parameters, in order. */
    inline const juce::StringArray parameterNames {
        "Bread type", "Bread mode", "Filling type",
        "left1", "left2", "left3", "right1", "right2", "right3",
        "fill1", "fill2", "fill3", "fill4", "toast", "bite", "Output"
    };

    inline const juce::StringArray recipeNames {
        "soft centre", "toasted cloud", "inside out", "jam tomorrow",
        "crumbs in orbit", "midnight picnic", "bitten tape", "two crusts",
        "amber filling", "wrong lunch", "quiet deli", "chef's mistake",
        "alien cutlery", "folded napkin", "singing glass", "orbiting crumbs"
    };

    /** Loads the bundle; a failure to load fails the calling test and returns null. */
    std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate = defaultSampleRate,
                                                           int blockSize = defaultBlockSize);

    /** A fresh instance given the state of `instance`, as when a saved project is opened again. */
    std::unique_ptr<juce::AudioPluginInstance> reopen (juce::AudioPluginInstance& instance);

    /** The plug-in's own parameter of that host name; fails the test and returns null when absent. */
    juce::AudioProcessorParameter* findParameterNamed (juce::AudioProcessor& processor, const juce::String& name);

    /** Seeded white noise, different on each channel. */
    juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

    /** Lets the message loop deliver what the plug-in and JUCE's hosting posted to it. */
    void runMessageLoopFor (int milliseconds);
}
