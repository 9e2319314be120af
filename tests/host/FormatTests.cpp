// The VST3 and the LV2 build side by side: one processor behind two wrappers sounds the same.

#include "HostedBundle.h"

#include <PluginControls.h>

namespace
{
    using namespace hostTests;

    /** JUCE's LV2 wrapper prepares the plug-in before the host restores a state (a recipe), so
        toast, bite and output glide from the first recipe's values to the restored ones over their
        smoothing times, 60 ms at the longest. A VST3 host restores before it prepares, and nothing
        glides. Silence for that long before the music, as a host's pre-roll, lets both settle
        while the effect's memory takes in the same (nothing) in both. */
    constexpr int longestGlide = (int) (0.06 * defaultSampleRate);

    juce::AudioBuffer<float> renderRecipe (Format format, const juce::String& recipe, const juce::AudioBuffer<float>& input)
    {
        auto instance = loadBundle (format);

        if (instance == nullptr)
            return {};

        instance->setCurrentProgram (vortelin::findProgram (*instance, recipe));
        instance->prepareToPlay (defaultSampleRate, defaultBlockSize);

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += defaultBlockSize)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                            juce::jmin (defaultBlockSize, output.getNumSamples() - start));
            instance->processBlock (block, midi);
        }

        return output;
    }

    /** The first sample from `start` on where the two differ, or -1. */
    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start)
    {
        for (int i = start; i < a.getNumSamples(); ++i)
            for (int channel = 0; channel < a.getNumChannels(); ++channel)
                if (a.getSample (channel, i) != b.getSample (channel, i))
                    return i;

        return -1;
    }
}

TEST (HostedFormats, EveryRecipeGivesTheSameSamplesInVst3AndLv2)
{
    // Half a second of noise at -18 dBFS after the pre-roll, and a quarter of a second for the tails.
    constexpr int music = 24000, tail = 12000;
    juce::AudioBuffer<float> input (2, longestGlide + music + tail);
    input.clear();
    const auto noise = makeNoise (2, music, 0.125f, 41);

    for (int channel = 0; channel < 2; ++channel)
        input.copyFrom (channel, longestGlide, noise, channel, 0, music);

    for (const auto& recipe : recipeNames)
    {
        const auto vst3 = renderRecipe (Format::vst3, recipe, input);
        const auto lv2 = renderRecipe (Format::lv2, recipe, input);
        ASSERT_EQ (vst3.getNumSamples(), input.getNumSamples()) << recipe;
        ASSERT_EQ (lv2.getNumSamples(), input.getNumSamples()) << recipe;

        // The recipe is heard at all: the same silence from both would prove nothing.
        EXPECT_GT (relativeDifference (vst3, input), audibleDifference) << recipe;
        EXPECT_EQ (firstDifference (vst3, lv2, longestGlide), -1) << recipe;
    }
}
