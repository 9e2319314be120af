#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vortelin
{
    struct RenderSettings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        /** Silence run through the plug-in after the input, so its echoes and reverbs ring out. */
        int tailSamples = 0;
        /** Told the share of the work done, from 0 to 1, after each block. */
        std::function<void (double)> onProgress;
    };

    /** Runs a mono or stereo buffer through the plug-in, block by block as a host does, on a bus
        layout of the buffer's channel count. The output holds the input's length plus the tail.
        Fails, saying why in one line, when the plug-in refuses that layout. */
    juce::Result renderThroughPlugin (juce::AudioPluginInstance& instance,
                                      const juce::AudioBuffer<float>& input,
                                      const RenderSettings& settings,
                                      juce::AudioBuffer<float>& output);
}
