#include "PluginEditor.h"
#include "state/StateReading.h"

namespace
{
    const juce::String recipeExtension { "vortelinpreset" };
    const juce::String recipePattern { "*.vortelinpreset" };
    const juce::String defaultRecipeFileName { "my vortelin.vortelinpreset" };

    juce::File documentsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    /** The file a recipe is written to: the chosen one, with its extension replaced when it is not
        the recipe extension (in any letter case). */
    juce::File withRecipeExtension (const juce::File& chosenFile)
    {
        return chosenFile.hasFileExtension (recipeExtension) ? chosenFile
                                                             : chosenFile.withFileExtension (recipeExtension);
    }

    /** A copy of the parameter tree named after the file; the processor's own tree is left alone. */
    juce::ValueTree recipeTree (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
    {
        auto recipe = parameters.copyState();
        recipe.setProperty ("presetName", file.getFileNameWithoutExtension(), nullptr);
        return recipe;
    }

    /** Writes the recipe as XML text and says whether that worked. The text goes to a temporary
        file beside the target, which is moved over the target only once all of it is on disk, so a
        failed save leaves an existing file as it was. (A stream takes a short write on a full disk
        for success, so the written size is checked before the move.) */
    bool writeRecipe (const juce::ValueTree& recipe, const juce::File& file)
    {
        const auto xml = recipe.createXml();

        if (xml == nullptr)
            return false;

        juce::MemoryOutputStream text;
        xml->writeTo (text);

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
                                                if (result != 0)
                                                    replace();
                                            }));
    }
}

void VortelinAudioProcessorEditor::openSaveDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Save Vortelin recipe",
                                                       documentsFolder().getChildFile (defaultRecipeFileName),
                                                       recipePattern);

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode
                                  | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [this] (const juce::FileChooser& chooser) { saveRecipeTo (chooser.getResult()); });
}

void VortelinAudioProcessorEditor::openLoadDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load Vortelin recipe", documentsFolder(), recipePattern);

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser) { loadRecipeFrom (chooser.getResult()); });
}

void VortelinAudioProcessorEditor::saveRecipeTo (const juce::File& chosenFile)
{
    if (chosenFile == juce::File())
        return;

    const auto file = withRecipeExtension (chosenFile);

    // The recipe is taken now, when the user chose the file, and may be written later, after the
    // question below; by then this editor may have been closed.
    const auto save = [recipe = recipeTree (audioProcessor.parameters, file), file,
                       editor = juce::Component::SafePointer<VortelinAudioProcessorEditor> (this)]
    {
        if (! writeRecipe (recipe, file))
            showSaveFailed (editor.getComponent());
        else if (editor != nullptr)
            editor->presetBox.setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);
    };

    // The file dialog asked about overwriting only the name the user typed, not the renamed one.
    if (file != chosenFile && file.existsAsFile())
        askBeforeReplacing (file, this, save);
    else
        save();
}

void VortelinAudioProcessorEditor::loadRecipeFrom (const juce::File& file)
{
    if (file == juce::File())
        return;

    // Unlike a host state, a recipe file must spell its root exactly.
    const auto recipe = StateReading::fromRecipeFile (file, audioProcessor.parameters.state.getType());

    if (! recipe.isValid())
        return;

    audioProcessor.restoreParameterTree (recipe);
    presetBox.setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);
}
