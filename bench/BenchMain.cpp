#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "RecipeBenchmarks.h"

int main (int argc, char** argv)
{
    // The processor's parameter tree runs a timer, which needs JUCE's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    registerRecipeBenchmarks();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
