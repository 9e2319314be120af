#pragma once

#include "PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

/** What every fuzz target shares: one processor on an initialised JUCE, and a failed invariant
    reported the way libFuzzer reports a crash, with the input saved. */
namespace fuzzSupport
{
    inline VortelinAudioProcessor& processor()
    {
        // Kept for the life of the process: libFuzzer may exit from anywhere, and JUCE's own
        // statics may already be gone by the time a static of ours would be destroyed.
        static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
        static auto* instance = new VortelinAudioProcessor();
        juce::ignoreUnused (juceInitialiser);
        return *instance;
    }

    inline void require (bool holds, const char* invariant)
    {
        if (! holds)
        {
            std::fprintf (stderr, "invariant failed: %s\n", invariant);
            std::abort();
        }
    }

    /** Every parameter holds a finite value inside its own range. */
    inline void requireParametersFinite (VortelinAudioProcessor& processor)
    {
        for (auto* id : parameterIds)
        {
            auto* parameter = processor.getValueTreeState().getParameter (id);
            const auto normalised = parameter->getValue();
            require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f, "every parameter finite and in range");
            require (std::isfinite (processor.getValueTreeState().getRawParameterValue (id)->load()), "every plain value finite");
        }
    }

    inline std::vector<float> plainValues (VortelinAudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* id : parameterIds)
            values.push_back (processor.getValueTreeState().getRawParameterValue (id)->load());

        return values;
    }

    /** The state the host would store next reads back into the same values. */
    inline void requireStateRoundTrips (VortelinAudioProcessor& processor)
    {
        const auto before = plainValues (processor);
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        require (plainValues (processor) == before, "the saved state reads back into the same values");
    }
}
