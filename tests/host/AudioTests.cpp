// Audio through the hosted bundle, block by block as a DAW's audio callback drives it.

#include "HostedBundle.h"

namespace
{
    /** Runs `input` through the instance in host blocks of the given sizes, cycling through them. */
    juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance& instance,
                                              const juce::AudioBuffer<float>& input,
                                              std::initializer_list<int> blockSizes)
    {
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        auto size = blockSizes.begin();

        for (int start = 0; start < output.getNumSamples();)
        {
            const auto length = juce::jmin (*size, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            instance.processBlock (block, midi);
            start += length;

            if (++size == blockSizes.end())
                size = blockSizes.begin();
        }

        return output;
    }
}

TEST (HostedAudio, PassesAudioThroughUnchangedInMonoAndStereo)
{
    for (const auto numChannels : { 2, 1 })
    {
        auto instance = hostTests::loadBundle();
        ASSERT_NE (instance, nullptr);

        const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        ASSERT_TRUE (instance->setBusesLayout (vortelin::makeSymmetricLayout (channels)));
        instance->prepareToPlay (hostTests::defaultSampleRate, hostTests::defaultBlockSize);

        const auto input = hostTests::makeNoise (numChannels, 48000, 0.5f, 7);
        const auto output = processInBlocks (*instance, input, { 512, 100, 1, 512 });

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i))
                    << numChannels << " channels, channel " << channel << ", sample " << i;

        instance->releaseResources();
    }
}
