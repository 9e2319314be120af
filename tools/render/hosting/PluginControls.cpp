/*
 * Turns user text into programs, parameters and parameter values of a hosted plug-in. Lookups try
 * names first, compared without letter case (and, for parameters, without spaces or tabs), then
 * fall back to indexes. Discrete parameters with several steps go through setSteppedParameter and
 * all others through setContinuousParameter. Both set the value with the host-notifying setter.
 */
#include "PluginControls.h"

namespace vortelin
{
    namespace
    {
        juce::String squashed (const juce::String& text)
        {
            return text.removeCharacters (" \t").toLowerCase();
        }

        bool isWholeNumber (const juce::String& text)
        {
            // Digits only, so signs are refused, and at most six of them, so getIntValue stays
            // well inside int range.
            return text.isNotEmpty() && text.length() <= 6 && text.containsOnly ("0123456789");
        }

        bool isNumber (const juce::String& text)
        {
            // Accepts an optional sign, then digits and at most one dot, with at least one digit:
            // "-6" and ".5" pass, while "1e3", "." and "-" fail.
            const auto body = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;
            return body.isNotEmpty()
                && body.containsOnly ("0123456789.")
                && body.containsAnyOf ("0123456789")
                && body.indexOfChar ('.') == body.lastIndexOfChar ('.');
        }

        juce::Result setSteppedParameter (juce::AudioProcessorParameter& parameter, const juce::String& text)
        {
            const auto numSteps = parameter.getNumSteps();
            // Maps step i onto the normalised range, e.g. 3 steps give 0, 0.5 and 1. The caller
            // only comes here with more than one step, so the divisor is never zero.
            const auto valueOfStep = [numSteps] (int step) { return (float) step / (float) (numSteps - 1); };

            for (int step = 0; step < numSteps; ++step)
            {
                if (parameter.getText (valueOfStep (step), 1024).equalsIgnoreCase (text))
                {
                    parameter.setValueNotifyingHost (valueOfStep (step));
                    return juce::Result::ok();
                }
            }

            // Value texts are tried before step numbers, so "2" picks a step whose text is "2"
            // over step 2.
            if (isWholeNumber (text) && text.getIntValue() < numSteps)
            {
                parameter.setValueNotifyingHost (valueOfStep (text.getIntValue()));
                return juce::Result::ok();
            }

            return juce::Result::fail ("\"" + text + "\" is not a value of " + parameter.getName (1024)
                                       + " (one of " + parameter.getText (valueOfStep (0), 1024) + " ... "
                                       + parameter.getText (valueOfStep (numSteps - 1), 1024)
                                       + ", or 0 to " + juce::String (numSteps - 1) + ")");
        }

        juce::Result setContinuousParameter (juce::AudioProcessorParameter& parameter, const juce::String& text)
        {
            const auto name = parameter.getName (1024);

            if (! isNumber (text))
                return juce::Result::fail ("\"" + text + "\" is not a number for " + name);

            const auto lowest = parameter.getText (0.0f, 1024);
            const auto highest = parameter.getText (1.0f, 1024);
            const auto value = text.getDoubleValue();

            // The range is read from the texts at normalised 0 and 1, e.g. "-60" and "12", and the
            // typed number is compared with them as numbers.
            if (value < lowest.getDoubleValue() || value > highest.getDoubleValue())
                return juce::Result::fail (name + " = " + text + " is out of range (" + lowest + " to " + highest + ")");

            parameter.setValueNotifyingHost (parameter.getValueForText (text));
            return juce::Result::ok();
        }
    }

    int findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex)
    {
        const auto key = nameOrIndex.trim();

        for (int i = 0; i < processor.getNumPrograms(); ++i)
            if (processor.getProgramName (i).equalsIgnoreCase (key))
                return i;

        // A name match wins over an index, so a program named "2" is found before program 2.
        if (isWholeNumber (key) && key.getIntValue() < processor.getNumPrograms())
            return key.getIntValue();

        return -1;
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& key)
    {
        const auto wanted = squashed (key);

        for (auto* parameter : processor.getParameters())
            if (squashed (parameter->getName (1024)) == wanted)
                return parameter;

        return nullptr;
    }

    juce::Result setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text)
    {
        const auto value = text.trim();

        if (parameter.isDiscrete() && parameter.getNumSteps() > 1)
            return setSteppedParameter (parameter, value);

        return setContinuousParameter (parameter, value);
    }
}
