/*
 * Renders a whole buffer through a hosted plug-in offline. It sets a layout matching the buffer's
 * channel count and prepares the plug-in for non-realtime work. It then feeds it fixed-size blocks
 * of input followed by silence for the tail, and copies each processed block into the output.
 */
#include "Rendering.h"
#include "HostedPlugin.h"
#include "PluginReport.h"

namespace vortelin
{
    namespace
    {
        juce::AudioChannelSet channelSetFor (int numChannels)
        {
            return juce::AudioChannelSet::canonicalChannelSet (numChannels);
        }
    }

    juce::Result renderThroughPlugin (juce::AudioPluginInstance& instance,
                                      const juce::AudioBuffer<float>& input,
                                      const RenderSettings& settings,
                                      juce::AudioBuffer<float>& output)
    {
        const auto numChannels = input.getNumChannels();
        const auto channels = channelSetFor (numChannels);

        // Released first, so the bus layout is changed while the plug-in is not prepared; it is
        // released again after the last block.
        instance.releaseResources();

        if (! instance.setBusesLayout (makeSymmetricLayout (channels)))
            return juce::Result::fail ("the plug-in does not accept " + describeChannelSet (channels)
                                       + " audio (" + juce::String (numChannels) + " channels)");

        const auto inputLength = input.getNumSamples();
        const auto totalLength = inputLength + juce::jmax (0, settings.tailSamples);
        // A block size below 1 is raised to 1, so the loop always advances.
        const auto blockSize = juce::jmax (1, settings.blockSize);

        output.setSize (numChannels, totalLength);
        output.clear();
        juce::AudioBuffer<float> block (numChannels, blockSize);
        juce::MidiBuffer midi;

        instance.setNonRealtime (true);
        instance.prepareToPlay (settings.sampleRate, blockSize);

        for (int start = 0; start < totalLength; start += blockSize)
        {
            const auto length = juce::jmin (blockSize, totalLength - start);
            // Blocks past the end of the input stay silent. E.g. input 1000, tail 500 and block
            // 512 give blocks of 512, 512 and 476 samples, taking 512, 488 and 0 samples of input.
            const auto fromInput = juce::jlimit (0, length, inputLength - start);

            // Resizes without keeping contents and without reallocating, so the shorter last block
            // reuses the same memory.
            block.setSize (numChannels, length, false, false, true);
            block.clear();

            for (int channel = 0; channel < numChannels; ++channel)
                if (fromInput > 0)
                    block.copyFrom (channel, 0, input, channel, start, fromInput);

            midi.clear();
            instance.processBlock (block, midi);

            for (int channel = 0; channel < numChannels; ++channel)
                output.copyFrom (channel, start, block, channel, 0, length);

            // The last call always reports 1.0; an empty total runs no blocks and reports nothing.
            if (settings.onProgress)
                settings.onProgress ((double) (start + length) / (double) totalLength);
        }

        instance.releaseResources();
        return juce::Result::ok();
    }
}
