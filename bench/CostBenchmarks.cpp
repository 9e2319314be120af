/*
 * Registers the cost benchmarks on the plug-in processor and on the two reverbs alone. Effect
 * wraps a processor whose parameters a set-up function fixes before prepareToPlay, and
 * VectorReverbAlone wraps the engine's reverb. registerCostBenchmarks builds one benchmark per
 * signal for each reverb, each factory preset and the costliest type combination, then adds
 * block-size pairs and a memory count. The costliest combination is found once, on demand, by
 * timing every bread type, mode and filling type.
 */
#include <benchmark/benchmark.h>

#include "BenchAudio.h"
#include "CostBenchmarks.h"
#include "PluginProcessor.h"
#include "dsp/VectorReverb.h"
#include "state/ParameterEdits.h"

// Costs are CPU time per second of 48 kHz stereo audio, reported beside JUCE's reverb alone
// (default parameters, stereo, the same blocks) measured in the same run: see BenchAudio.h.

using namespace benchAudio;

namespace
{
    struct Effect
    {
        Effect (const std::function<void (VortelinAudioProcessor&)>& setUp, int blockSize = largeBlock)
        {
            // Parameters are set before prepareToPlay so the processor prepares with the tested
            // types already in place.
            setUp (processor);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        // The MIDI buffer stays empty; each call processes the block in place.
        void operator() (juce::AudioBuffer<float>& block)   { processor.processBlock (block, midi); }

        VortelinAudioProcessor processor;
        juce::MidiBuffer midi;
    };

    /** The fast engine's reverb on its own, JUCE's default parameters. */
    struct VectorReverbAlone
    {
        VectorReverbAlone()   { reverb.setSampleRate (sampleRate); }

        void operator() (juce::AudioBuffer<float>& block)
        {
            // Processes both channels in place, all of the block's samples in one call.
            reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
        }

        VectorReverb reverb;
    };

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

    /** Every bread type, mode and filling type once on the quieter pink noise, each after a pass
        that fills its memories. */
    Combination findCostliestCombination()
    {
        Combination costliest;
        auto highest = 0.0;

        for (int bread = 0; bread < numBreadTypes; ++bread)
            for (int mode = 0; mode < numBreadModes; ++mode)
                for (int filling = 0; filling < numFillingTypes; ++filling)
                {
                    // A fresh processor for each combination, so no combination inherits another's
                    // memories.
                    Effect effect ([&] (VortelinAudioProcessor& p) { setTypes (p, bread, mode, filling); });
                    // This untimed pass fills the processor's memories; only the second pass
                    // counts.
                    secondsForOnePass (std::ref (effect), Signal::pinkNoiseMinus12, largeBlock);
                    const auto seconds = secondsForOnePass (std::ref (effect), Signal::pinkNoiseMinus12, largeBlock);

                    // highest starts at 0, so if every pass measured zero, the default combination
                    // of all zeros is returned.
                    if (seconds > highest)
                    {
                        highest = seconds;
                        costliest = { bread, mode, filling };
                    }
                }

        return costliest;
    }

    /** The search takes a few seconds; it runs when the first entry that needs it does. */
    const Combination& costliestCombination()
    {
        // A function-local static: the search runs on the first call and never again, and not at
        // all when no selected benchmark needs it.
        static const auto costliest = findCostliestCombination();
        return costliest;
    }

    /** Every delay, long and resonator line of the engine, at 48 kHz. */
    double lineMegabytes()
    {
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, largeBlock);
        const auto& chain = processor.getEngine().getChain();
        size_t samples = 0;

        // Counts capacity rather than size: the samples each line has reserved once prepared.
        for (const auto* stage : { &chain.getBreadOneStage(), &chain.getBreadTwoStage() })
            samples += stage->getMemory().delayLeft.capacity() + stage->getMemory().delayRight.capacity();

        for (const auto* filling : { &chain.getFillingState(), &chain.getBreadOneFillingState(), &chain.getBreadTwoFillingState() })
        {
            const auto& longLine = filling->getLongLine().getMemory();
            const auto& oscillator = filling->getOscillator().getMemory();
            samples += longLine.bufferLeft.capacity() + longLine.bufferRight.capacity()
                     + oscillator.resonatorLeft.capacity() + oscillator.resonatorRight.capacity();
        }

        // Four bytes per float sample, in decimal megabytes: 250000 samples give 1.0 MB.
        return (double) (samples * sizeof (float)) / 1.0e6;
    }
}

void registerCostBenchmarks()
{
    const auto registerMeasure = [] (const std::string& name, auto makeProcess)
    {
        for (const auto signal : everySignal)
            benchmark::RegisterBenchmark ((name + "/" + nameOf (signal)).c_str(), [makeProcess, signal] (benchmark::State& state)
            {
                // The process is made inside the benchmark, so each run gets its own instance and
                // nothing is built at registration.
                auto process = makeProcess (state);
                // std::ref makes the Process refer to this one instance, so its state carries from
                // the warm-up pass into the measured passes.
                measureAgainstReverb (state, std::ref (*process), signal);
            })->UseManualTime()->Unit (benchmark::kMillisecond);
    };

    registerMeasure ("juce::dsp::Reverb alone", [] (benchmark::State&) { return std::make_unique<ReverbAlone>(); });
    registerMeasure ("VectorReverb alone", [] (benchmark::State&) { return std::make_unique<VectorReverbAlone>(); });

    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
        registerMeasure (factoryPresets[(size_t) recipe].name, [recipe] (benchmark::State&)
        {
            // Each factory preset is applied by index before the processor is prepared.
            return std::make_unique<Effect> ([recipe] (VortelinAudioProcessor& p) { p.applyPreset (recipe); });
        });

    registerMeasure ("costliest combination", [] (benchmark::State& state)
    {
        const auto& costliest = costliestCombination();
        // The label names the combination found, since the benchmark's name does not say which one
        // it is.
        state.SetLabel (costliest.name().toStdString());
        // Captures a reference to the kept static, which outlives the returned Effect.
        return std::make_unique<Effect> ([&] (VortelinAudioProcessor& p) { setTypes (p, costliest.bread, costliest.mode, costliest.filling); });
    });

    benchmark::RegisterBenchmark ("blocks of 32 against 512/juce::dsp::Reverb alone", [] (benchmark::State& state)
    {
        // Two instances, each prepared for its own block size, so the small and large passes never
        // share state.
        ReverbAlone small (smallBlock), large (largeBlock);
        measureBlockSizes (state, std::ref (small), std::ref (large), Signal::pinkNoiseMinus12);
    })->UseManualTime()->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark ("blocks of 32 against 512/VectorReverb alone", [] (benchmark::State& state)
    {
        VectorReverbAlone small, large;
        measureBlockSizes (state, std::ref (small), std::ref (large), Signal::pinkNoiseMinus12);
    })->UseManualTime()->Unit (benchmark::kMillisecond);

    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
        benchmark::RegisterBenchmark ((std::string ("blocks of 32 against 512/") + factoryPresets[(size_t) recipe].name).c_str(),
                                      [recipe] (benchmark::State& state)
        {
            const auto setUp = [recipe] (VortelinAudioProcessor& p) { p.applyPreset (recipe); };
            Effect small (setUp, smallBlock), large (setUp, largeBlock);
            measureBlockSizes (state, std::ref (small), std::ref (large), Signal::pinkNoiseMinus12);
        })->UseManualTime()->Unit (benchmark::kMillisecond);

    // The timing loop is only a formality: one iteration, and the result is the MB counter.
    benchmark::RegisterBenchmark ("line memory at 48 kHz", [] (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (state.iterations());

        state.counters["MB"] = lineMegabytes();
    })->Iterations (1);
}
