#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The editor benchmarks need JUCE's message thread and fonts, so the benchmarks share one main
// that brings JUCE up around them.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
