#include <benchmark/benchmark.h>

#include "CostBenchmarks.h"
#include "PluginProcessor.h"
#include "state/ParameterEdits.h"

#include <ctime>
#include <random>

// Costs are CPU time per second of 48 kHz stereo pink noise in 512-sample blocks, and are reported
// beside JUCE's reverb alone (default parameters, stereo, the same blocks) measured in the same
// run: the counter "xReverb" is the effect's cost over the reverb's.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = 94;   // about a second

    /** Pink noise at about -12 dBFS RMS: white noise through a sum of one-pole filters. */
    juce::AudioBuffer<float> pinkNoise()
    {
        juce::AudioBuffer<float> noise (2, numBlocks * blockSize);
        std::minstd_rand random (7);
        std::uniform_real_distribution<float> white (-1.0f, 1.0f);

        for (int channel = 0; channel < 2; ++channel)
        {
            float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

            for (int i = 0; i < noise.getNumSamples(); ++i)
            {
                const auto w = white (random);
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                b2 = 0.57000f * b2 + w * 1.0526913f;
                noise.setSample (channel, i, 0.05f * (b0 + b1 + b2 + w * 0.1848f));
            }
        }

        return noise;
    }

    const juce::AudioBuffer<float>& sharedNoise()
    {
        static const auto noise = pinkNoise();
        return noise;
    }

    double threadSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    /** CPU seconds for one pass of the noise through process, block by block. */
    template <typename Process>
    double secondsForOnePass (Process&& process)
    {
        const auto& noise = sharedNoise();
        juce::AudioBuffer<float> block (2, blockSize);
        const auto start = threadSeconds();

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, noise, channel, b * blockSize, blockSize);

            process (block);
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));
        return threadSeconds() - start;
    }

    struct ReverbAlone
    {
        ReverbAlone()   { reverb.prepare ({ sampleRate, (juce::uint32) blockSize, 2 }); }

        void operator() (juce::AudioBuffer<float>& block)
        {
            juce::dsp::AudioBlock<float> audio (block);
            reverb.process (juce::dsp::ProcessContextReplacing<float> (audio));
        }

        juce::dsp::Reverb reverb;
    };

    struct Effect
    {
        explicit Effect (const std::function<void (VortelinAudioProcessor&)>& setUp)
        {
            setUp (processor);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        void operator() (juce::AudioBuffer<float>& block)   { processor.processBlock (block, midi); }

        VortelinAudioProcessor processor;
        juce::MidiBuffer midi;
    };

    /** Each pass of the effect is followed by a pass of the reference reverb, so that both meet
        the same load on a shared machine and the ratio holds whatever the machine does meanwhile. */
    template <typename Process>
    void measure (benchmark::State& state, Process& process)
    {
        ReverbAlone reference;
        secondsForOnePass (process); // the first passes fill the lines and the reverbs
        secondsForOnePass (reference);
        auto total = 0.0, referenceTotal = 0.0;

        for (auto _ : state)
        {
            const auto seconds = secondsForOnePass (process);
            referenceTotal += secondsForOnePass (reference);
            total += seconds;
            state.SetIterationTime (seconds);
        }

        state.counters["xReverb"] = total / referenceTotal;
        state.counters["msPerAudioSecond"] = 1000.0 * total / (double) state.iterations() / (numBlocks * blockSize / sampleRate);
    }

    void setTypes (VortelinAudioProcessor& processor, int bread, int mode, int filling)
    {
        auto& parameters = processor.getValueTreeState();
        setParameterPlain (parameters, ParameterIds::breadType, (float) bread);
        setParameterPlain (parameters, ParameterIds::breadMode, (float) mode);
        setParameterPlain (parameters, ParameterIds::fillingType, (float) filling);
    }

    struct Combination
    {
        int bread = 0, mode = 0, filling = 0;

        juce::String name() const
        {
            return juce::String ("costliest combination: ") + typeInfo ((BreadType) bread).name + " breads ("
                   + breadModeNames()[mode] + "), " + typeInfo ((FillingType) filling).name + " filling";
        }
    };

    /** Every bread type, mode and filling type once, each after a pass that fills its memories. */
    Combination costliestCombination()
    {
        Combination costliest;
        auto highest = 0.0;

        for (int bread = 0; bread < numBreadTypes; ++bread)
            for (int mode = 0; mode < numBreadModes; ++mode)
                for (int filling = 0; filling < numFillingTypes; ++filling)
                {
                    Effect effect ([&] (VortelinAudioProcessor& p) { setTypes (p, bread, mode, filling); });
                    secondsForOnePass (effect);
                    const auto seconds = secondsForOnePass (effect);

                    if (seconds > highest)
                    {
                        highest = seconds;
                        costliest = { bread, mode, filling };
                    }
                }

        return costliest;
    }

    /** Every delay, long and resonator line of the engine, at 48 kHz. */
    double lineMegabytes()
    {
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        const auto& chain = processor.getEngine().getChain();
        size_t samples = 0;

        for (const auto* stage : { &chain.getBreadOneStage(), &chain.getBreadTwoStage() })
            samples += stage->getMemory().delayLeft.capacity() + stage->getMemory().delayRight.capacity();

        for (const auto* filling : { &chain.getFillingState(), &chain.getBreadOneFillingState(), &chain.getBreadTwoFillingState() })
        {
            const auto& longLine = filling->getLongLine().getMemory();
            const auto& oscillator = filling->getOscillator().getMemory();
            samples += longLine.bufferLeft.capacity() + longLine.bufferRight.capacity()
                     + oscillator.resonatorLeft.capacity() + oscillator.resonatorRight.capacity();
        }

        return (double) (samples * sizeof (float)) / 1.0e6;
    }
}

void registerCostBenchmarks()
{
    benchmark::RegisterBenchmark ("juce::dsp::Reverb alone", [] (benchmark::State& state)
    {
        ReverbAlone reverb;
        measure (state, reverb);
    })->UseManualTime()->Unit (benchmark::kMillisecond);

    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
        benchmark::RegisterBenchmark (factoryPresets[(size_t) recipe].name, [recipe] (benchmark::State& state)
        {
            Effect effect ([recipe] (VortelinAudioProcessor& p) { p.applyPreset (recipe); });
            measure (state, effect);
        })->UseManualTime()->Unit (benchmark::kMillisecond);

    // Searching all 351 combinations takes a few seconds; it is done only when this entry runs.
    benchmark::RegisterBenchmark ("costliest combination", [] (benchmark::State& state)
    {
        const auto costliest = costliestCombination();
        state.SetLabel (costliest.name().toStdString());
        Effect effect ([&] (VortelinAudioProcessor& p) { setTypes (p, costliest.bread, costliest.mode, costliest.filling); });
        measure (state, effect);
    })->UseManualTime()->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark ("line memory at 48 kHz", [] (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (state.iterations());

        state.counters["MB"] = lineMegabytes();
    })->Iterations (1);
}
