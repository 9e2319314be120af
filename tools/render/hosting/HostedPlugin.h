#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vortelin
{
    /** The VST3 bundle the render tool loads by default: the one installed beside the running
        program (../lib/vst3 from its folder, as a package installs them), or else the one this
        build produced. */
    juce::File getDefaultBundle();

    /** Loads the plug-in of a VST3 or an LV2 bundle (told apart by the folder's extension) through
        JUCE's hosting, the way a DAW loads it. On failure returns null and sets `error` to one
        line that says why. */
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                           double sampleRate,
                                                           int blockSize,
                                                           juce::String& error);

    /** The main buses as one channel set on both sides (mono in and out, stereo in and out). */
    juce::AudioProcessor::BusesLayout makeSymmetricLayout (const juce::AudioChannelSet& channels);
}
