#include "HostedBundle.h"

namespace hostTests
{
    std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate, int blockSize)
    {
        juce::String error;
        auto instance = vortelin::loadPlugin (vortelin::getDefaultBundle(), sampleRate, blockSize, error);

        if (instance == nullptr)
            ADD_FAILURE() << error;

        return instance;
    }

    std::unique_ptr<juce::AudioPluginInstance> reopen (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);

        auto copy = loadBundle();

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
                    return;
                }
            }
        }
    }

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
