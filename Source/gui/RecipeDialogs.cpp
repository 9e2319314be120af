/*
 * Runs the recipe save and load dialogs for the editor. Each dialog is launched asynchronously
 * from the FileChooser held in the editor's fileChooser member. Its result goes to saveRecipeTo or
 * loadRecipeFrom, and the empty File of a cancelled chooser stops there. Saving takes the
 * parameter state into a recipe at once. If the extension changes the name and that file exists,
 * it asks before replacing it, then writes the recipe and shows its name in the recipe box.
 * Loading runs through recordEdit as one named step and updates the recipe box only when the
 * library accepts the file.
 */
#include "PluginEditor.h"
#include "../state/RecipeFiles.h"

namespace
{
    // Shown when RecipeFiles::write reports failure; the box is asynchronous, so the save lambda
    // returns without waiting for OK.
    void showSaveFailed (juce::Component* associatedComponent)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Save failed",
                                                "The recipe could not be saved. Please choose a writable folder.",
                                                "OK",
                                                associatedComponent);
    }

    /** Asks whether an existing recipe file may be replaced, and calls replace only on OK. */
    void askBeforeReplacing (const juce::File& file, juce::Component* associatedComponent, std::function<void()> replace)
    {
        // The callback runs after the box has closed, so it holds its own copy of replace rather
        // than anything on this call's stack.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                            "Replace recipe?",
                                            "\"" + file.getFileName() + "\" already exists in \""
                                                + file.getParentDirectory().getFullPathName()
                                                + "\". Do you want to replace it?",
                                            "OK",
                                            "Cancel",
                                            associatedComponent,
                                            juce::ModalCallbackFunction::create ([replace] (int result)
                                            {
                                                // JUCE passes 1 for OK and 0 for Cancel or a
                                                // dismissed box, so only OK replaces the file.
                                                if (result != 0)
                                                    replace();
                                            }));
    }
}

void VortelinAudioProcessorEditor::openSaveDialog()
{
    // Replacing the unique_ptr drops any earlier chooser; launchAsync needs the chooser to stay
    // alive until its callback, hence a member rather than a local. It opens in the recipe
    // library's folder with the default file name filled in.
    fileChooser = std::make_unique<juce::FileChooser> ("Save Vortelin recipe",
                                                       audioProcessor.getRecipeLibrary().getFolder().getChildFile (RecipeFiles::defaultFileName),
                                                       RecipeFiles::pattern);

    // warnAboutOverwriting covers only the name picked in the dialog; saveRecipeTo asks separately
    // when the extension changes that name.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode
                                  | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [this] (const juce::FileChooser& chooser) { saveRecipeTo (chooser.getResult()); });
}

void VortelinAudioProcessorEditor::openLoadDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load Vortelin recipe", audioProcessor.getRecipeLibrary().getFolder(),
                                                       RecipeFiles::pattern);

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser) { loadRecipeFrom (chooser.getResult()); });
}

void VortelinAudioProcessorEditor::saveRecipeTo (const juce::File& chosenFile)
{
    // A cancelled chooser gives a default File, so nothing is saved.
    if (chosenFile == juce::File())
        return;

    const auto file = RecipeFiles::withRecipeExtension (chosenFile);

    // The recipe is taken now, when the user chose the file, and may be written later, after the
    // question below; by then this editor may have been closed.
    const auto save = [recipe = RecipeFiles::recipeFor (audioProcessor.getValueTreeState(), file), file,
                       editor = juce::Component::SafePointer<VortelinAudioProcessorEditor> (this)]
    {
        // A failed write still shows its box after the editor has closed, with no component to
        // attach it to; the recipe box is updated only while the editor exists.
        if (! RecipeFiles::write (recipe, file))
            showSaveFailed (editor.getComponent());
        else if (editor != nullptr)
            editor->showRecipe ({ file.getFileNameWithoutExtension(), editor->presetIndex });
    };

    // The file dialog asked about overwriting only the name the user typed, not the renamed one.
    if (file != chosenFile && file.existsAsFile())
        askBeforeReplacing (file, this, save);
    else
        save();
}

void VortelinAudioProcessorEditor::loadRecipeFrom (const juce::File& file)
{
    // A cancelled chooser gives a default File, and no step is recorded.
    if (file == juce::File())
        return;

    const auto name = file.getFileNameWithoutExtension();

    // A file that is refused changes nothing, so it makes no step; the recipe box keeps its text.
    recordEdit ("load " + name, [this, &file, &name]
    {
        // load reports whether the library took the file; only then does the recipe box show the
        // file's name, keeping the current presetIndex.
        if (audioProcessor.getRecipeLibrary().load (audioProcessor.getValueTreeState(), file))
            showRecipe ({ name, presetIndex });
    });
}
