/*
 * Provides the test signals, the CPU timing of a pass and the paired measurements behind every
 * cost benchmark. audioOf builds all three signals once, on first use. secondsForOnePass copies a
 * signal block by block into a working buffer, runs a process over it and returns this thread's
 * CPU time. measurePair interleaves two such passes in each benchmark iteration, and
 * measureAgainstReverb and measureBlockSizes turn the totals into ratio and per-audio-second
 * counters.
 */
#include "BenchAudio.h"
#include "DemoClip.h"

#include <ctime>
#include <random>

namespace benchAudio
{
    namespace
    {
        // 94 blocks of 512 give 48128 samples, a whole number of both the large and the small
        // block size.
        constexpr int numNoiseBlocks = 94;   // about a second

        /** White noise through a sum of one-pole filters, scaled to the RMS level. */
        juce::AudioBuffer<float> pinkNoise (float rmsDecibels)
        {
            juce::AudioBuffer<float> noise (2, numNoiseBlocks * largeBlock);
            // A fixed seed makes every run process the same noise.
            std::minstd_rand random (7);
            std::uniform_real_distribution<float> white (-1.0f, 1.0f);

            for (int channel = 0; channel < 2; ++channel)
            {
                // Each channel keeps its own filter states but draws from the one generator, so
                // the left and right noises differ.
                float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

                for (int i = 0; i < noise.getNumSamples(); ++i)
                {
                    const auto w = white (random);
                    b0 = 0.99765f * b0 + w * 0.0990460f;
                    b1 = 0.96300f * b1 + w * 0.2965164f;
                    b2 = 0.57000f * b2 + w * 1.0526913f;
                    noise.setSample (channel, i, b0 + b1 + b2 + w * 0.1848f);
                }
            }

            auto sumOfSquares = 0.0;

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < noise.getNumSamples(); ++i)
                    sumOfSquares += juce::square ((double) noise.getSample (channel, i));

            const auto rms = std::sqrt (sumOfSquares / (2.0 * noise.getNumSamples()));
            // Scales to the target RMS taken over both channels together: at -12 dBFS the gain is
            // about 0.251 divided by the measured RMS.
            noise.applyGain ((float) (juce::Decibels::decibelsToGain ((double) rmsDecibels) / rms));
            return noise;
        }

        /** The render tool's demo clip, cut to a whole number of large blocks. */
        juce::AudioBuffer<float> demoClip()
        {
            auto clip = synthesiseDemoClip (sampleRate, demoClipSeconds).samples;
            // Drops the tail past the last whole large block: a clip of 100000 samples keeps 195
            // blocks, 99840 samples, which 32-sample blocks also divide.
            clip.setSize (2, clip.getNumSamples() / largeBlock * largeBlock, true);
            return clip;
        }
    }

    const char* nameOf (Signal signal)
    {
        switch (signal)
        {
            case Signal::pinkNoiseMinus12:  return "pink -12 dBFS";
            case Signal::pinkNoiseMinus6:   return "pink -6 dBFS";
            case Signal::demoClip:          return "demo clip";
        }

        // Reached only for a value outside the enumerators.
        return "";
    }

    const juce::AudioBuffer<float>& audioOf (Signal signal)
    {
        // Built on the first call and kept; the enum value is the index, so the array must follow
        // Signal's order.
        static const juce::AudioBuffer<float> signals[] { pinkNoise (-12.0f), pinkNoise (-6.0f), demoClip() };
        return signals[(size_t) signal];
    }

    double threadSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    double secondsForOnePass (const Process& process, Signal signal, int blockSize)
    {
        const auto& audio = audioOf (signal);
        juce::AudioBuffer<float> block (2, blockSize);
        const auto start = threadSeconds();

        for (int offset = 0; offset < audio.getNumSamples(); offset += blockSize)
        {
            // Copying blockSize samples at each offset stays within the signal only because its
            // length is a multiple of blockSize.
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, audio, channel, offset, blockSize);

            process (block);
        }

        // Keeps the compiler from dropping processing whose result is otherwise unused.
        benchmark::DoNotOptimize (block.getReadPointer (0));
        return threadSeconds() - start;
    }

    ReverbAlone::ReverbAlone (int blockSize)
    {
        reverb.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    void ReverbAlone::operator() (juce::AudioBuffer<float>& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        reverb.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }

    namespace
    {
        /** Runs `first` and `second` in turn, after a pass of each that fills their memories, and
            returns their total CPU times; the first's are the iteration's time. */
        std::pair<double, double> measurePair (benchmark::State& state, const std::function<double()>& first,
                                               const std::function<double()>& second)
        {
            // These untimed passes fill delay lines and other memories, so every measured pass
            // starts from a running state.
            first();
            second();
            auto firstTotal = 0.0, secondTotal = 0.0;

            for (auto _ : state)
            {
                const auto seconds = first();
                // Both passes run in each iteration and so meet the same load; only first's time
                // becomes the benchmark's manual time.
                secondTotal += second();
                firstTotal += seconds;
                state.SetIterationTime (seconds);
            }

            return { firstTotal, secondTotal };
        }

        double audioSeconds (Signal signal)   { return audioOf (signal).getNumSamples() / sampleRate; }
    }

    void measureAgainstReverb (benchmark::State& state, const Process& process, Signal signal, int blockSize)
    {
        ReverbAlone reference (blockSize);
        const auto [total, referenceTotal] = measurePair (state,
                                                          [&] { return secondsForOnePass (process, signal, blockSize); },
                                                          [&] { return secondsForOnePass (std::ref (reference), signal, blockSize); });

        // A ratio of totals over all iterations: 0.30 s of process against 0.10 s of reverb gives
        // 3.
        state.counters["xReverb"] = total / referenceTotal;
        // The mean per iteration over the signal's length: 0.5 s over 10 iterations on a 1.0 s
        // signal gives 50 ms per audio second.
        state.counters["msPerAudioSecond"] = 1000.0 * total / (double) state.iterations() / audioSeconds (signal);
    }

    void measureBlockSizes (benchmark::State& state, const Process& inSmallBlocks, const Process& inLargeBlocks, Signal signal)
    {
        const auto [small, large] = measurePair (state,
                                                 [&] { return secondsForOnePass (inSmallBlocks, signal, smallBlock); },
                                                 [&] { return secondsForOnePass (inLargeBlocks, signal, largeBlock); });

        state.counters["x32over512"] = small / large;
        state.counters["msPerAudioSecond"] = 1000.0 * small / (double) state.iterations() / audioSeconds (signal);
    }

    int runRegisteredBenchmarks (int argc, char** argv)
    {
        benchmark::Initialize (&argc, argv);

        // Any argument the library did not consume makes the program exit with 1 before running
        // anything.
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
}
