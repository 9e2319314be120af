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

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
