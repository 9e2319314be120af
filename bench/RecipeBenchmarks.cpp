/*
 * Times each factory recipe on a whole processor. registerRecipeBenchmarks adds one benchmark per
 * preset, named after it, and each calls processOneSecond with that preset's index.
 * processOneSecond applies the preset, prepares the processor, builds one second of seeded stereo
 * noise and feeds it through block by block, then reports the run as a rate counter.
 */
#include <benchmark/benchmark.h>

#include "PluginProcessor.h"
#include "RecipeBenchmarks.h"

#include <random>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;

    /** Runs one second of 48 kHz stereo noise through a recipe per iteration. The counter
        audioSecondsPerCpuSecond tells how many times faster than real time the recipe runs. */
    void processOneSecond (benchmark::State& state, int recipe)
    {
        VortelinAudioProcessor processor;
        processor.applyPreset (recipe);
        processor.prepareToPlay (sampleRate, blockSize);

        // 48000 / 128 is exactly 375, so numBlocks * blockSize equals the sample rate and
        // audioSeconds below comes out at exactly 1.
        const auto numBlocks = (int) sampleRate / blockSize; // exactly one second
        juce::AudioBuffer<float> noise (2, numBlocks * blockSize);
        // A fixed seed, so every run and every recipe gets the same noise.
        std::minstd_rand random (7);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

        for (int channel = 0; channel < noise.getNumChannels(); ++channel)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (channel, i, distribution (random));

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            for (int b = 0; b < numBlocks; ++b)
            {
                // The block is refilled from the noise before each call, because processBlock
                // leaves its output in the buffer it is given.
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, noise, channel, b * blockSize, blockSize);

                processor.processBlock (block, midi);
            }

            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        const auto audioSeconds = numBlocks * blockSize / sampleRate;
        // kIsRate divides the value by the measured time, so 50 iterations in 0.5 s report 100
        // seconds of audio per second.
        state.counters["audioSecondsPerCpuSecond"] = benchmark::Counter ((double) state.iterations() * audioSeconds,
                                                                         benchmark::Counter::kIsRate);
    }
}

void registerRecipeBenchmarks()
{
    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
        benchmark::RegisterBenchmark (factoryPresets[(size_t) recipe].name,
                                      [recipe] (benchmark::State& state) { processOneSecond (state, recipe); })
            ->Unit (benchmark::kMillisecond);
}
