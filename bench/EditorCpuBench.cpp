#include <benchmark/benchmark.h>

#include "gui/PluginEditor.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>

// The message loop a host runs, which this program's JUCE (built without modal loops) offers only
// one message at a time.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
using juce::detail::dispatchNextMessageOnSystemQueue;
#else
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
using juce::dispatchNextMessageOnSystemQueue;
#endif

// How much of a core the open window costs the message thread: the editor on the desktop (under
// Xvfb), its timer, repaints and the X11 peer's painting as a host would run them, for a few seconds
// of the message loop, idle and with the meters showing a steady sine.
//
// The editor is created in-process and put on the desktop rather than loaded from the VST3 bundle:
// this program already links the plug-in's code with JUCE, and a hosted bundle would bring a second
// JUCE into the process. The timer, the repaints and the peer are the same ones a host's window runs.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int settleMs = 1000;
    constexpr int measuredMs = 4000;

    /** Delivers messages as they come, sleeping in between, for that long. */
    void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        // Wakes the loop at the end even if nothing else has a message for it.
        juce::Timer::callAfterDelay (milliseconds, [] {});

        while (juce::Time::getMillisecondCounter() < end)
            dispatchNextMessageOnSystemQueue (false);
    }

    double messageThreadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    /** A host's audio thread: a 1 kHz sine at -12 dBFS through processBlock in 512-sample blocks,
        each at the time it would be due at 48 kHz. */
    class SteadySine
    {
    public:
        explicit SteadySine (VortelinAudioProcessor& p) : processor (p)
        {
            thread = std::thread ([this] { run(); });
        }

        ~SteadySine()
        {
            stop = true;
            thread.join();
        }

    private:
        void run()
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            const auto gain = juce::Decibels::decibelsToGain (-12.0f);
            const auto blockDuration = std::chrono::duration<double> (blockSize / sampleRate);
            auto due = std::chrono::steady_clock::now();
            double phase = 0.0;

            while (! stop)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto sample = gain * (float) std::sin (juce::MathConstants<double>::twoPi * phase);
                    block.setSample (0, i, sample);
                    block.setSample (1, i, sample);
                    phase = std::fmod (phase + 1000.0 / sampleRate, 1.0);
                }

                processor.processBlock (block, midi);
                due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration);
                std::this_thread::sleep_until (due);
            }
        }

        VortelinAudioProcessor& processor;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    void editorMessageThreadCpu (benchmark::State& state)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        {
            state.SkipWithError ("needs an X display: run under xvfb-run -a");
            return;
        }

        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        VortelinAudioProcessorEditor editor (processor);
        editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor.setVisible (true);

        std::unique_ptr<SteadySine> audio;

        if (state.range (0) != 0)
            audio = std::make_unique<SteadySine> (processor);

        runMessageLoopFor (settleMs);

        double cpuSeconds = 0.0, wallSeconds = 0.0;

        for (auto _ : state)
        {
            const auto cpuStart = messageThreadCpuSeconds();
            const auto wallStart = juce::Time::getMillisecondCounterHiRes();
            runMessageLoopFor (measuredMs);
            cpuSeconds += messageThreadCpuSeconds() - cpuStart;
            wallSeconds += 1.0e-3 * (juce::Time::getMillisecondCounterHiRes() - wallStart);
        }

        audio.reset();
        editor.removeFromDesktop();
        state.counters["messageThreadCpuPercent"] = 100.0 * cpuSeconds / wallSeconds;
    }
}

BENCHMARK (editorMessageThreadCpu)->ArgName ("sine")->Arg (0)->Arg (1)->Iterations (1)->UseRealTime()->Unit (benchmark::kSecond);
