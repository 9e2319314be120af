/*
 * Wires the editor's keys and menus. Command or Ctrl with Z undoes, and with Shift+Z or Y redoes.
 * Shift+F10 or a right-click on the background opens a menu naming the next undo and redo steps.
 * The dice button's menu toggles which recipe groups a roll keeps and rewrites the button's
 * description. Each knob gesture becomes one history step. The preset box is filled with the
 * factory recipes, the library's recipes (unreadable ones shown but disabled) and an item that
 * opens the recipe folder in the platform's opener.
 */
#include "PluginEditor.h"

namespace
{
    const juce::KeyPress undoKey { 'z', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress redoKeys[] { { 'z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0 },
                                      { 'y', juce::ModifierKeys::commandModifier, 0 } };

    struct KeptGroup
    {
        RecipeGroup group;
        const char* menuText;
        const char* description;
    };

    const KeptGroup keptGroups[] {
        { RecipeGroup::breads, "Keep the breads", "the breads" },
        { RecipeGroup::filling, "Keep the filling", "the filling" },
        { RecipeGroup::toastAndBite, "Keep toast and bite", "toast and bite" },
    };

    juce::PopupMenu::Item historyItem (const juce::String& verb, const juce::String& stepName,
                                       const juce::KeyPress& key, std::function<void()> action)
    {
        // An empty step name means nothing to undo or redo: the item shows the bare verb,
        // disabled.
        juce::PopupMenu::Item item (stepName.isEmpty() ? verb : verb + " " + stepName);
        item.isEnabled = stepName.isNotEmpty();
        item.shortcutKeyDescription = key.getTextDescriptionWithIcons();
        item.action = std::move (action);
        return item;
    }
}

//==============================================================================
void VortelinAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // A click on the background gives the window the keyboard (it wants it), a right-click its menu.
    if (e.mods.isPopupMenu())
        showHistoryMenu();
}

bool VortelinAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (key == undoKey)
        undo();
    else if (std::find (std::begin (redoKeys), std::end (redoKeys), key) != std::end (redoKeys))
        redo();
    else if (ContextMenuButton::isMenuKey (key))
        showHistoryMenu();
    else
        return false;

    // Keys handled here are consumed; any other goes back to JUCE with false.
    return true;
}

juce::PopupMenu VortelinAudioProcessorEditor::historyMenu()
{
    const auto& history = audioProcessor.getEditHistory();
    juce::PopupMenu menu;
    menu.addItem (historyItem ("Undo", history.getUndoName(), undoKey, [this] { undo(); }));
    // The menu lists only the first redo key.
    menu.addItem (historyItem ("Redo", history.getRedoName(), redoKeys[0], [this] { redo(); }));
    return menu;
}

void VortelinAudioProcessorEditor::showHistoryMenu()
{
    historyMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition());
}

//==============================================================================
juce::PopupMenu VortelinAudioProcessorEditor::diceMenu()
{
    auto& randomiser = audioProcessor.getRandomiser();
    juce::PopupMenu menu;

    for (const auto& kept : keptGroups)
    {
        const auto isKept = randomiser.isKept (kept.group);
        // isKept is captured when the menu is built; the menu is rebuilt each time it opens, so
        // the flip starts from the current state.
        menu.addItem (kept.menuText, true, isKept, [this, &randomiser, group = kept.group, isKept]
        {
            randomiser.setKept (group, ! isKept);
            describeDice();
        });
    }

    return menu;
}

void VortelinAudioProcessorEditor::showDiceMenu()
{
    diceMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&diceButton));
}

void VortelinAudioProcessorEditor::describeDice()
{
    juce::StringArray kept;

    for (const auto& group : keptGroups)
        if (audioProcessor.getRandomiser().isKept (group.group))
            kept.add (group.description);

    // For example, with the breads and filling kept this reads "Keeps the breads, the filling".
    diceButton.setDescription (kept.isEmpty() ? "Keeps nothing" : "Keeps " + kept.joinIntoString (", "));
}

void VortelinAudioProcessorEditor::recordKnobGestures (juce::Slider& knob, const juce::String& verb)
{
    // A slider begins and ends a gesture around every drag, wheel turn, arrow key, typed value and
    // double-click; the attachment has written the value by the time the gesture ends.
    knob.onDragStart = [this, &knob, verb]
    {
        audioProcessor.getEditHistory().beginStep (verb + " " + knob.getTitle(), recipeShown());
    };
    knob.onDragEnd = [this] { audioProcessor.getEditHistory().endStep (recipeShown()); };
}

//==============================================================================
void VortelinAudioProcessorEditor::addFactoryRecipes()
{
    // Ids start at 1 because a combo box reserves 0 for no choice; presetBoxChanged maps an id
    // back by subtracting 1.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        presetBox.addItem (factoryPresets[i].name, (int) i + 1);
}

void VortelinAudioProcessorEditor::refillRecipeBox()
{
    presetBox.clear (juce::dontSendNotification);
    addFactoryRecipes();

    libraryEntries = audioProcessor.getRecipeLibrary().list();
    presetBox.addSeparator();
    presetBox.addSectionHeading ("my recipes");

    for (size_t i = 0; i < libraryEntries.size(); ++i)
    {
        const auto& entry = libraryEntries[i];
        // Library ids follow on from firstLibraryItemId, so entry i is id firstLibraryItemId + i.
        const auto id = firstLibraryItemId + (int) i;
        presetBox.addItem (entry.unreadable ? entry.name + " (unreadable)" : entry.name, id);
        presetBox.setItemEnabled (id, ! entry.unreadable);
    }

    presetBox.addSeparator();
    presetBox.addItem (juce::String (juce::CharPointer_UTF8 ("Open recipe folder\xe2\x80\xa6")), openFolderItemId);
    // Clearing emptied the box's text; the recipe shown before is put back.
    presetBox.setText (shownText, juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::openRecipeFolder()
{
    const auto folder = audioProcessor.getRecipeLibrary().getFolder();
    // Created first so a new library still has a folder to open.
    folder.createDirectory();

   #if JUCE_LINUX || JUCE_BSD
    // The folder goes to the opener as one argument, never through a shell; where no opener is
    // installed nothing happens. Asking whether the last one is still running lets it be reaped.
    if (fileManager != nullptr)
        fileManager->isRunning();

    // Replacing the pointer destroys the previous process object.
    fileManager = std::make_unique<juce::ChildProcess>();
    fileManager->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    // Elsewhere the system's default handler opens the folder.
    folder.startAsProcess();
   #endif
}
