#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchAudio.h"
#include "CostBenchmarks.h"
#include "WindowManagerAtoms.h"

// The processor's parameter tree runs a timer and the editor benchmarks need fonts and, for the
// window on the desktop, the window manager's atoms, so the benchmarks share one main that brings
// JUCE up around them.
int main (int argc, char** argv)
{
    WindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    registerCostBenchmarks();
    return benchAudio::runRegisteredBenchmarks (argc, argv);
}
