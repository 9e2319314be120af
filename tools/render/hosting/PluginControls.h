#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vortelin
{
    /** The program whose name matches (in any letter case) or whose index is given; -1 if none. */
    int findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex);

    /** The parameter a user means by `key`: its name as the host shows it, compared without
        spaces and in any letter case, so "breadType", "bread type" and "Bread type" all name it. */
    juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& key);

    /** Sets a parameter from a value in its own units ("0.25", "-6") or, for a stepped parameter,
        one of its value texts or step numbers ("chorus", "2"). Refuses text that is no such value
        and numbers outside the parameter's range, saying why in one line. */
    juce::Result setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text);
}
