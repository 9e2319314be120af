#pragma once

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>

/** What the cost benchmarks share, in process and through the bundle: the signals, the timing of
    a pass and JUCE's reverb alone as the yardstick. */
namespace benchAudio
{
    constexpr double sampleRate = 48000.0;
    constexpr int largeBlock = 512;
    constexpr int smallBlock = 32;

    /** Stereo at 48 kHz, a whole number of large blocks long. */
    enum class Signal { pinkNoiseMinus12, pinkNoiseMinus6, demoClip };
    inline constexpr Signal everySignal[] { Signal::pinkNoiseMinus12, Signal::pinkNoiseMinus6, Signal::demoClip };

    const char* nameOf (Signal signal);
    const juce::AudioBuffer<float>& audioOf (Signal signal);

    /** The CPU time of this thread: on a shared machine, time spent preempted is not the work's. */
    double threadSeconds();

    using Process = std::function<void (juce::AudioBuffer<float>&)>;

    /** CPU seconds for one pass of the signal through process, in blocks of blockSize. */
    double secondsForOnePass (const Process& process, Signal signal, int blockSize);

    /** juce::dsp::Reverb alone, default parameters, stereo. */
    struct ReverbAlone
    {
        explicit ReverbAlone (int blockSize = largeBlock);
        void operator() (juce::AudioBuffer<float>& block);

        juce::dsp::Reverb reverb;
    };

    /** Each pass of process is followed by a pass of JUCE's reverb alone over the same signal in
        the same blocks, so that both meet the same load on a shared machine: the counter
        "xReverb" is process's CPU time over the reverb's. */
    void measureAgainstReverb (benchmark::State& state, const Process& process, Signal signal, int blockSize = largeBlock);

    /** Passes in small blocks and in large blocks taken in turn, each by its own instance:
        the counter "x32over512" is the small blocks' CPU time over the large blocks'. */
    void measureBlockSizes (benchmark::State& state, const Process& inSmallBlocks, const Process& inLargeBlocks, Signal signal);

    /** Runs the registered benchmarks that the command line selects; returns main's exit code. */
    int runRegisteredBenchmarks (int argc, char** argv);
}
