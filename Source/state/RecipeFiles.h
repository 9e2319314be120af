#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Recipe files: the parameter tree as XML text, in a file named "*.vortelinpreset". */
namespace RecipeFiles
{
    inline const juce::String extension { "vortelinpreset" };
    inline const juce::String pattern { "*.vortelinpreset" };
    inline const juce::String defaultFileName { "my vortelin.vortelinpreset" };

    /** The file a recipe is written to: the chosen one, with its extension replaced when it is not
        the recipe extension (in any letter case). */
    juce::File withRecipeExtension (const juce::File& chosenFile);

    /** A copy of the parameter tree named after the file; the parameters' own tree is left alone. */
    juce::ValueTree recipeFor (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);

    /** Writes the recipe as XML text and says whether that worked. A failed write leaves an
        existing file as it was. */
    bool write (const juce::ValueTree& recipe, const juce::File& file);

    /** Reads a recipe file into the parameters. A file that is not a recipe changes nothing and
        returns false. */
    bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);
}
