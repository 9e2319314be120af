#include "RecipeFiles.h"
#include "ParameterEdits.h"
#include "StateReading.h"

namespace RecipeFiles
{
juce::File withRecipeExtension (const juce::File& chosenFile)
{
    return chosenFile.hasFileExtension (extension) ? chosenFile : chosenFile.withFileExtension (extension);
}

juce::ValueTree recipeFor (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    auto recipe = parameters.copyState();
    recipe.setProperty ("presetName", file.getFileNameWithoutExtension(), nullptr);
    return recipe;
}

bool write (const juce::ValueTree& recipe, const juce::File& file)
{
    const auto xml = recipe.createXml();

    if (xml == nullptr)
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    // The text goes to a temporary file beside the target, moved over the target only once all of
    // it is on disk. A stream takes a short write on a full disk for success, so the written size
    // is checked before the move.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.getFile().getSize() == (juce::int64) text.getDataSize()
           && temporary.overwriteTargetFileWithTemporary();
}

bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    // Unlike a host state, a recipe file must spell its root exactly.
    const auto recipe = StateReading::fromRecipeFile (file, parameters.state.getType());

    if (! recipe.isValid())
        return false;

    restoreParameterTree (parameters, recipe);
    return true;
}
}
