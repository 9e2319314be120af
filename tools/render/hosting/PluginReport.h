#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vortelin
{
    /** What a host sees of a loaded plug-in: identity, buses, timing, parameters and programs. */
    struct PluginReport
    {
        struct Bus
        {
            bool isInput = true;
            juce::String name;
            juce::AudioChannelSet defaultLayout;
            bool enabledByDefault = false;
        };

        struct Parameter
        {
            int index = 0;
            juce::String name, label, valueText, defaultText;
        };

        juce::String name, vendor, version, category, format;
        bool isInstrument = false, acceptsMidi = false, producesMidi = false;
        std::vector<Bus> buses;
        juce::StringArray acceptedLayouts;
        double tailSeconds = 0.0;
        int latencySamples = 0;
        std::vector<Parameter> parameters;
        juce::StringArray programs;
        int currentProgram = 0;
    };

    /** Asks the plug-in what a host asks when it scans and inserts it. The instance must not be processing. */
    PluginReport describePlugin (juce::AudioPluginInstance& instance);

    /** The report as readable text, one item a line. */
    juce::String formatReport (const PluginReport& report);

    /** "mono", "stereo", "disabled", ... */
    juce::String describeChannelSet (const juce::AudioChannelSet& channels);
}
