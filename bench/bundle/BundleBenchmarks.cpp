/*
 * Times the built VST3 bundle as a host runs it. main sets up JUCE's GUI support and then calls
 * registerBundleBenchmarks. That function loads the bundle once to read its program names. For
 * each recipe it then registers one benchmark per signal and one that compares the small and large
 * block sizes. Each benchmark loads its own instance through HostedRecipe, which selects the
 * program and prepares the instance. measureHosted turns a failed load into a skipped benchmark
 * with the loader's message.
 */
#include "BenchAudio.h"

#include <HostedPlugin.h>

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in as a user's host runs it: the built VST3 bundle loaded through JUCE's VST3 hosting,
// the recipe chosen as a program, every block through the hosted instance's processBlock. Each
// entry is reported beside JUCE's reverb alone measured in the same run, as the in-process ones
// are. The bundle is the one this build produced, or VORTELIN_VST3_BUNDLE when set.

using namespace benchAudio;

namespace
{
    juce::File bundle()
    {
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VORTELIN_VST3_BUNDLE", {});
        // An unset or empty variable falls back to the default bundle.
        return fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment) : vortelin::getDefaultBundle();
    }

    struct HostedRecipe
    {
        HostedRecipe (int recipe, int blockSize)
        {
            juce::String error;
            // loadPlugin fills error when it returns null. The constructor rethrows that message
            // so that measureHosted can report it.
            instance = vortelin::loadPlugin (bundle(), sampleRate, blockSize, error);

            if (instance == nullptr)
                throw std::runtime_error (error.toStdString());

            // The program is chosen before prepareToPlay, so the recipe is already in place when
            // the instance prepares.
            instance->setCurrentProgram (recipe);
            instance->prepareToPlay (sampleRate, blockSize);
        }

        // instance is never null here: if loading fails the constructor throws, and no destructor
        // runs for an object that was never fully constructed.
        ~HostedRecipe()   { instance->releaseResources(); }

        void operator() (juce::AudioBuffer<float>& block)   { instance->processBlock (block, midi); }

        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::MidiBuffer midi;
    };

    /** The recipes as the bundle names its programs. */
    juce::StringArray recipeNames()
    {
        juce::String error;
        const auto instance = vortelin::loadPlugin (bundle(), sampleRate, largeBlock, error);
        juce::StringArray names;

        // A failed load leaves the list empty instead of throwing, which registerBundleBenchmarks
        // treats as no recipes.
        for (int program = 0; instance != nullptr && program < instance->getNumPrograms(); ++program)
            names.add (instance->getProgramName (program));

        return names;
    }

    template <typename Measure>
    void measureHosted (benchmark::State& state, Measure&& measure)
    {
        try
        {
            measure();
        }
        catch (const std::exception& failure)
        {
            // An exception from loading becomes this benchmark's error instead of ending the whole
            // run.
            state.SkipWithError (failure.what());
        }
    }

    void registerBundleBenchmarks()
    {
        const auto names = recipeNames();

        // With no names, a single benchmark stands in for all of them and only reports the bundle
        // path as its error.
        if (names.isEmpty())
            benchmark::RegisterBenchmark ("bundle", [] (benchmark::State& state)
            {
                state.SkipWithError (("no recipes from the bundle at " + bundle().getFullPathName()).toRawUTF8());
            });

        for (int recipe = 0; recipe < names.size(); ++recipe)
            for (const auto signal : everySignal)
                benchmark::RegisterBenchmark (("bundle/" + names[recipe] + "/" + nameOf (signal)).toRawUTF8(),
                                              [recipe, signal] (benchmark::State& state)
                {
                    measureHosted (state, [&]
                    {
                        HostedRecipe hosted (recipe, largeBlock);
                        // std::ref hands the measurement a reference to hosted, which owns a
                        // unique_ptr and so cannot be copied.
                        measureAgainstReverb (state, std::ref (hosted), signal);
                    });
                })->UseManualTime()->Unit (benchmark::kMillisecond);

        for (int recipe = 0; recipe < names.size(); ++recipe)
            benchmark::RegisterBenchmark (("bundle blocks of 32 against 512/" + names[recipe]).toRawUTF8(),
                                          [recipe] (benchmark::State& state)
            {
                measureHosted (state, [&]
                {
                    // Two separate instances, one prepared for each block size, so neither has to
                    // be prepared again between the two measurements.
                    HostedRecipe small (recipe, smallBlock), large (recipe, largeBlock);
                    measureBlockSizes (state, std::ref (small), std::ref (large), Signal::pinkNoiseMinus12);
                });
            })->UseManualTime()->Unit (benchmark::kMillisecond);
    }
}

int main (int argc, char** argv)
{
    // The initialiser is created before any bundle loads and lives until all the benchmarks have
    // run.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    registerBundleBenchmarks();
    return runRegisteredBenchmarks (argc, argv);
}
