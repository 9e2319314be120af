#include "HostedPlugin.h"

namespace vortelin
{
    juce::File getDefaultBundle()
    {
        return juce::File { VORTELIN_DEFAULT_BUNDLE };
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                           double sampleRate,
                                                           int blockSize,
                                                           juce::String& error)
    {
        if (! bundle.exists())
        {
            error = "no plug-in bundle at \"" + bundle.getFullPathName() + "\"";
            return {};
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, bundle.getFullPathName());

        if (descriptions.isEmpty())
        {
            error = "\"" + bundle.getFullPathName() + "\" does not load as a VST3 plug-in";
            return {};
        }

        juce::String formatError;
        auto instance = format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, formatError);

        if (instance == nullptr)
            error = "the plug-in in \"" + bundle.getFullPathName() + "\" failed to start"
                  + (formatError.isNotEmpty() ? ": " + formatError : juce::String());

        return instance;
    }

    juce::AudioProcessor::BusesLayout makeSymmetricLayout (const juce::AudioChannelSet& channels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);
        return layout;
    }
}
