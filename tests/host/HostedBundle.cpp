/*
 * Implements the shared host-test helpers. They find and load each format's bundle, reopen an
 * instance from its saved state, and look up parameters by their host name. They also make seeded
 * noise, measure or bound audio, and pump the message loop. A failed load is recorded as a
 * non-fatal test failure and returns null, so callers must check the result; reopen builds on
 * loadBundle, and runOneBlock uses the default sample rate and block size.
 */
#include "HostedBundle.h"

namespace hostTests
{
    juce::String nameOf (Format format)
    {
        return format == Format::lv2 ? "LV2" : "VST3";
    }

    std::string formatTestName (const testing::TestParamInfo<Format>& info)
    {
        return nameOf (info.param).toStdString();
    }

    const FormatTraits& traitsOf (Format format)
    {
        // The braces follow FormatTraits' field order: version, category, tail seconds, then the
        // four flags, which are all true for VST3 and all false for LV2.
        static const FormatTraits vst3 { "1.0.0", "Fx", 4.0, true, true, true, true };
        static const FormatTraits lv2 { {}, "Plugin", 0.0, false, false, false, false };
        return format == Format::lv2 ? lv2 : vst3;
    }

    juce::File bundleOf (Format format)
    {
        const auto lv2 = format == Format::lv2;
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (lv2 ? "VORTELIN_LV2_BUNDLE" : "VORTELIN_VST3_BUNDLE", {});
        // A non-empty environment value wins; an unset or empty variable falls back to the path
        // compiled into this build.
        return juce::File { fromEnvironment.isNotEmpty() ? fromEnvironment : (lv2 ? VORTELIN_BUILT_LV2 : VORTELIN_BUILT_VST3) };
    }

    std::unique_ptr<juce::AudioPluginInstance> loadBundle (Format format, double sampleRate, int blockSize)
    {
        juce::String error;
        auto instance = vortelin::loadPlugin (bundleOf (format), sampleRate, blockSize, error);

        // ADD_FAILURE records the loader's message without ending the test, so the null still
        // reaches the caller.
        if (instance == nullptr)
            ADD_FAILURE() << error;

        return instance;
    }

    std::unique_ptr<juce::AudioPluginInstance> reopen (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);

        // The format is read back from the reported format name: any name other than the LV2 one
        // is taken as VST3.
        const auto format = instance.getPluginDescription().pluginFormatName == nameOf (Format::lv2) ? Format::lv2 : Format::vst3;
        auto copy = loadBundle (format);

        // On a failed load, loadBundle has already failed the test, and the null comes back with
        // no state applied.
        if (copy != nullptr)
            copy->setStateInformation (state.getData(), (int) state.getSize());

        return copy;
    }

    juce::AudioProcessorParameter* findParameterNamed (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (1024) == name)
                return parameter;

        ADD_FAILURE() << "no parameter named " << name;
        return nullptr;
    }

    juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> noise (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                noise.setSample (channel, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));

        return noise;
    }

    float relativeDifference (const juce::AudioBuffer<float>& processed, const juce::AudioBuffer<float>& reference)
    {
        const auto sampleAt = [] (const juce::AudioBuffer<float>& audio, int channel, int i)
        {
            // Reading past a buffer's end gives silence, so a tail that only one buffer has counts
            // fully as difference.
            return i < audio.getNumSamples() ? audio.getSample (channel, i) : 0.0f;
        };

        const auto numChannels = juce::jmin (processed.getNumChannels(), reference.getNumChannels());
        const auto length = juce::jmax (processed.getNumSamples(), reference.getNumSamples());
        double differenceEnergy = 0.0, referenceEnergy = 0.0;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            for (int i = 0; i < length; ++i)
            {
                const auto wanted = (double) sampleAt (reference, channel, i);
                const auto difference = (double) sampleAt (processed, channel, i) - wanted;
                differenceEnergy += difference * difference;
                referenceEnergy += wanted * wanted;
            }
        }

        // Example: a reference of RMS 0.1 against a copy at half its level differs by RMS 0.05,
        // which gives 0.5. A silent reference returns 0 instead of dividing by zero.
        return referenceEnergy > 0.0 ? (float) std::sqrt (differenceEnergy / referenceEnergy) : 0.0f;
    }

    void expectFiniteAndWithin (const juce::AudioBuffer<float>& audio, float bound, const juce::String& what)
    {
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        {
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const auto sample = audio.getSample (channel, i);

                if (! std::isfinite (sample) || std::abs (sample) > bound)
                {
                    ADD_FAILURE() << what << ": channel " << channel << ", sample " << i << " is " << sample
                                  << ", beyond " << bound;
                    // Only the first bad sample is reported, so one broken buffer gives one
                    // failure line.
                    return;
                }
            }
        }
    }

    void runOneBlock (juce::AudioPluginInstance& instance)
    {
        instance.prepareToPlay (defaultSampleRate, defaultBlockSize);
        // processBlock uses one buffer for both inputs and outputs, so the buffer takes the larger
        // of the two channel counts.
        juce::AudioBuffer<float> silence (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
                                          defaultBlockSize);
        silence.clear();
        juce::MidiBuffer midi;
        instance.processBlock (silence, midi);
        instance.releaseResources();
    }

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
