/*
 * Turns the editor's commands into named steps of the processor's edit history: copying or
 * swapping the breads, rolling a recipe, and choosing a factory or library recipe. recordEdit
 * wraps each edit in beginStep and endStep, passing what the preset box shows before and after.
 * Undo and redo hand back what to show. showRecipe sets presetIndex, shownText and the box's text
 * together.
 */
#include "PluginEditor.h"
#include "../state/ParameterEdits.h"

void VortelinAudioProcessorEditor::copyBreadTwoToOne()
{
    recordEdit ("copy 2 > 1", [this]
    {
        copyBreadControls (audioProcessor.getValueTreeState(), breadTwoControlIds, breadOneControlIds);
    });
}

void VortelinAudioProcessorEditor::copyBreadOneToTwo()
{
    recordEdit ("copy 1 > 2", [this]
    {
        copyBreadControls (audioProcessor.getValueTreeState(), breadOneControlIds, breadTwoControlIds);
    });
}

void VortelinAudioProcessorEditor::swapBreads()
{
    // The global qualifier calls the free swapBreads rather than this member of the same name.
    recordEdit ("swap", [this] { ::swapBreads (audioProcessor.getValueTreeState()); });
}

void VortelinAudioProcessorEditor::randomiseRecipe()
{
    auto& randomiser = audioProcessor.getRandomiser();

    // With every group kept a roll would change nothing, not even the recipe's name.
    if (randomiser.keepsEverything())
        return;

    recordEdit ("chef's choice", [this, &randomiser]
    {
        randomiser.randomise (audioProcessor.getValueTreeState());
        // Shown inside the step, so endStep records the new text; presetIndex stays as it was.
        showRecipe ({ "chef's choice", presetIndex });
    });
}

void VortelinAudioProcessorEditor::choosePreset (int step)
{
    // Adding numFactoryPresets keeps a step back from the first recipe non-negative: with sixteen,
    // (0 - 1 + 16) % 16 = 15, the last.
    applyRecipe ((presetIndex + step + numFactoryPresets) % numFactoryPresets);
}

void VortelinAudioProcessorEditor::applyRecipe (int index)
{
    // The program name is the recipe's name, or empty outside the sixteen.
    const auto name = audioProcessor.getProgramName (index);

    recordEdit ("recipe " + name, [this, index, name]
    {
        audioProcessor.applyPreset (index);
        showRecipe ({ name, index });
    });
}

void VortelinAudioProcessorEditor::presetBoxChanged()
{
    const auto id = presetBox.getSelectedId();
    // For ids below firstLibraryItemId the cast wraps to a huge index, but the branch tests id
    // first.
    const auto libraryIndex = (size_t) (id - firstLibraryItemId);

    if (id >= 1 && id <= numFactoryPresets)
        applyRecipe (id - 1);
    else if (id >= firstLibraryItemId && libraryIndex < libraryEntries.size())
        loadRecipeFrom (libraryEntries[libraryIndex].file);
    else if (id == openFolderItemId)
        openRecipeFolder();

    // The box shows what the choice made of it: a recipe's name, or what it showed before.
    showRecipe (recipeShown());
}

void VortelinAudioProcessorEditor::recordEdit (const juce::String& stepName, const std::function<void()>& edit)
{
    auto& history = audioProcessor.getEditHistory();
    history.beginStep (stepName, recipeShown());
    edit();
    history.endStep (recipeShown());
}

EditRecorder VortelinAudioProcessorEditor::editRecorder()
{
    // The recorder refers to this editor and is valid only while the editor lives.
    return [this] (const juce::String& stepName, const std::function<void()>& edit) { recordEdit (stepName, edit); };
}

void VortelinAudioProcessorEditor::showRecipe (const RecipeShown& shown)
{
    presetIndex = shown.presetIndex;
    shownText = shown.text;
    presetBox.setText (shownText, juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::undo()
{
    if (const auto shown = audioProcessor.getEditHistory().undo())
        showRecipe (*shown);
}

void VortelinAudioProcessorEditor::redo()
{
    if (const auto shown = audioProcessor.getEditHistory().redo())
        showRecipe (*shown);
}
