#include <benchmark/benchmark.h>

#include "BenchAudio.h"
#include "dsp/Chain.h"

#include <random>

namespace
{
    /** Runs the chain over a quarter second of noise: with a reverb filling the filling's reverb
        runs, with reverb breads the breads' two run as well. */
    void runOverNoise (Chain& chain, const Chain::Settings& settings, double sampleRate, std::minstd_rand& random)
    {
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        juce::AudioBuffer<float> block (2, 512);
        const auto numBlocks = (int) (0.25 * sampleRate / block.getNumSamples());

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (channel, i, noise (random));

            chain.process (block, settings);
        }
    }

    Chain::Settings settingsRunning (int reverbs)
    {
        Chain::Settings settings;
        settings.breadType = reverbs == 3 ? BreadType::reverb : BreadType::echo;
        settings.fillingType = reverbs >= 1 ? FillingType::reverb : FillingType::delay;
        settings.breadOne = settings.breadTwo = { 0.9f, 0.5f, 1.0f };
        settings.filling = { 0.9f, 0.5f, 0.5f, 1.0f };
        return settings;
    }

    /** Arguments: the sample rate, and how many of the three reverbs have run since the last
        reset (0 when no reverb type plays, 1 for a reverb filling, 3 with reverb breads too).
        The lines clear in constant time whatever they hold; the reverbs that ran must be wiped. */
    void resetDsp (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto settings = settingsRunning ((int) state.range (1));
        Chain chain;
        chain.prepare (sampleRate, 512);
        std::minstd_rand random (1);

        for (auto _ : state)
        {
            runOverNoise (chain, settings, sampleRate, random);

            const auto start = benchAudio::threadSeconds();
            chain.reset();
            state.SetIterationTime (benchAudio::threadSeconds() - start);
        }
    }
}

BENCHMARK (resetDsp)
    ->ArgNames ({ "sampleRate", "reverbsRun" })
    ->ArgsProduct ({ { 48000, 192000 }, { 0, 1, 3 } })
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (200);
