#pragma once

#include "PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

/** What every fuzz target shares: one processor on an initialised JUCE, and a failed invariant
    reported the way libFuzzer reports a crash, with the input saved. */
namespace fuzzSupport
{
    inline VortelinAudioProcessor& processor()
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        static VortelinAudioProcessor instance;
        return instance;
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
        for (auto* id : VortelinAudioProcessor::parameterIds)
        {
            auto* parameter = processor.parameters.getParameter (id);
            const auto normalised = parameter->getValue();
            require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f, "every parameter finite and in range");
            require (std::isfinite (processor.parameters.getRawParameterValue (id)->load()), "every plain value finite");
        }
    }

    /** The state the host would store next reads back into the same values. */
    inline void requireStateRoundTrips (VortelinAudioProcessor& processor)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto before = processor.parameters.copyState().createXml()->toString();
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        require (processor.parameters.copyState().createXml()->toString() == before, "the saved state reads back unchanged");
    }
}
