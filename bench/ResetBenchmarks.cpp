#include <benchmark/benchmark.h>

#include "PluginProcessor.h"

#include <chrono>
#include <random>

namespace
{
    void fillLine (ClearableLine& line, std::minstd_rand& random)
    {
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (size_t i = 0; i < line.size(); ++i)
            line.write (i, noise (random));
    }

    void runReverbOverNoise (VortelinAudioProcessor& processor, VortelinAudioProcessor::FillingState& state,
                             std::minstd_rand& random, double seconds)
    {
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        juce::AudioBuffer<float> block (2, 512);
        const auto numBlocks = (int) (seconds * processor.currentSampleRate / block.getNumSamples());

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (channel, i, noise (random));

            processor.processFilling (block, state, 1, 0.9f, 0.5f, 0.5f, 1.0f);
        }
    }

    /** Puts audio into every line of every record and runs the first `reverbsToRun` reverbs
        (the filling's, then the breads'), so that a reset has that much to clear. */
    void fillEverything (VortelinAudioProcessor& processor, std::minstd_rand& random, int reverbsToRun)
    {
        for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
        {
            fillLine (stage->delayLeft, random);
            fillLine (stage->delayRight, random);
        }

        int reverbsRun = 0;

        for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
        {
            fillLine (state->bufferLeft, random);
            fillLine (state->bufferRight, random);
            fillLine (state->resonatorLeft, random);
            fillLine (state->resonatorRight, random);

            if (reverbsRun++ < reverbsToRun)
                runReverbOverNoise (processor, *state, random, 0.25);
        }
    }

    /** Arguments: the sample rate, and how many of the three reverbs have run since the last
        reset (0 when no reverb type plays, 1 for a reverb filling, 3 with reverb breads too). */
    void resetDsp (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto reverbsToRun = (int) state.range (1);
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, 512);
        std::minstd_rand random (1);

        for (auto _ : state)
        {
            fillEverything (processor, random, reverbsToRun);

            const auto start = std::chrono::steady_clock::now();
            processor.resetDsp();
            const auto end = std::chrono::steady_clock::now();

            state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        }
    }
}

BENCHMARK (resetDsp)
    ->ArgNames ({ "sampleRate", "reverbsRun" })
    ->ArgsProduct ({ { 48000, 192000 }, { 0, 1, 3 } })
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (200);
