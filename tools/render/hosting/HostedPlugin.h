#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vortelin
{
    /** The bundle this build produced: what the render tool and the host-level tests load by default. */
    juce::File getDefaultBundle();

    /** Loads the plug-in of a VST3 bundle through JUCE's hosting, the way a DAW loads it.
        On failure returns null and sets `error` to one line that says why. */
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                           double sampleRate,
                                                           int blockSize,
                                                           juce::String& error);

    /** The main buses as one channel set on both sides (mono in and out, stereo in and out). */
    juce::AudioProcessor::BusesLayout makeSymmetricLayout (const juce::AudioChannelSet& channels);
}
