/*
 * Tests the edit history the processor owns, driven through the editor. Each kind of user edit
 * becomes one named step that undoes and redoes together with what the recipe box shows. Undo
 * restores only the parameters a step moved, each in its own gesture. Host automation, program
 * changes and state restores add no step. The tests also cover the keyboard shortcuts, the cap on
 * kept steps, the background history menu and the right-click menus. SetUp seeds the randomiser
 * and saves one recipe into a temporary folder for the load edit; TearDown deletes that folder.
 */
#include "EditorFixture.h"
#include "ParameterRecorder.h"
#include "state/RecipeFiles.h"

namespace
{
    using Editor = VortelinAudioProcessorEditor;

    class EditHistoryTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // A fixed seed makes the dice steps roll the same values on every run.
            processor.getRandomiser().seed (17);
            // A recipe folder that holds one recipe with bite at 0.9.
            folder.createDirectory();
            // The library now points at the temporary folder, so the load edit finds only the
            // recipe written below.
            processor.getRecipeLibrary() = RecipeLibrary (folder);
            setPlainValue ("bite", 0.9f);
            const auto file = folder.getChildFile ("lunch.vortelinpreset");
            // The current values, with bite at 0.9, are written as lunch.vortelinpreset.
            RecipeFiles::write (RecipeFiles::recipeFor (processor.getValueTreeState(), file), file);
            // The processor then goes back to the first recipe. Neither applyPreset nor
            // setPlainValue here records a step, as HostChangesAreNoStepsOfTheUser relies on when
            // it expects canUndo to be false.
            processor.applyPreset (0);
        }

        void TearDown() override   { folder.deleteRecursively(); }

        EditHistory& history()   { return processor.getEditHistory(); }

        juce::String undoName()   { return history().getUndoName(); }

        void pressKey (const juce::KeyPress& key)   { editor->keyPressed (key); }

        // Command-Z is the undo key. The redo keys, command-shift-Z and command-Y, are sent inline
        // in the keys test.
        void undoByKey()   { pressKey ({ 'z', juce::ModifierKeys::commandModifier, 0 }); }

        /** The user's edits, one of each kind, and the name each step takes. */
        struct Edit
        {
            const char* stepName;
            std::function<void (Editor&)> make;
        };

        // Each entry pairs an edit with the undo name it must produce. The next-arrow entry
        // expects the recipe after the first, which holds because the test shows recipe index 0
        // before each edit. Id 11 in the box is recipe index 10, since ids are index plus one.
        static std::vector<Edit> everyKindOfEdit()
        {
            return {
                { "turn Bread 1 cut", [] (Editor& e) { e.leftKnobs[0].keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
                { "turn Toast", [] (Editor& e) { doubleClick (e.toastKnob); } },
                { "move Output", [] (Editor& e) { e.outputKnob.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)); } },
                { "choose filling type", [] (Editor& e) { e.fillingTypeBox.setSelectedItemIndex (6, juce::sendNotificationSync); } },
                { "choose bread type", [] (Editor& e) { e.breadTwoTypeBox.setSelectedItemIndex (3, juce::sendNotificationSync); } },
                { "mirror mode", [] (Editor& e) { click (e.modeButtons.mirrorButton); } },
                { "copy 2 > 1", [] (Editor& e) { click (e.copyTwoToOneButton); } },
                { "copy 1 > 2", [] (Editor& e) { click (e.copyOneToTwoButton); } },
                { "swap", [] (Editor& e) { click (e.swapButton); } },
                { "chef's choice", [] (Editor& e) { click (e.diceButton); } },
                { "recipe toasted cloud", [] (Editor& e) { click (e.nextPresetButton); } },
                { "recipe quiet deli", [] (Editor& e) { e.presetBox.setSelectedId (11, juce::sendNotificationSync); } },
                { "load lunch", [] (Editor& e) { e.refillRecipeBox(); e.presetBox.setSelectedId (Editor::firstLibraryItemId, juce::sendNotificationSync); } },
            };
        }

        // createTempFile only names a file that does not exist yet; SetUp turns it into a
        // directory.
        const juce::File folder = juce::File::createTempFile ("recipes");
    };
}

TEST_F (EditHistoryTest, EveryKindOfEditIsOneNamedStepThatUndoesAndRedoesWithTheRecipeBox)
{
    for (const auto& edit : everyKindOfEdit())
    {
        SCOPED_TRACE (edit.stepName);
        // Free mode with distinct breads, so that every copy, swap and mode button changes something.
        setPlainValue ("breadMode", 2.0f);
        setPlainValue ("left1", 0.3f);
        setPlainValue ("right1", 0.7f);
        // This sets a recognisable label and index before each edit, so undo can be checked to
        // restore them exactly.
        editor->showRecipe ({ "before", 0 });

        const auto valuesBefore = allPlainValues();
        edit.make (*editor);
        const auto valuesAfter = allPlainValues();
        const auto shownAfter = editor->recipeShown();

        EXPECT_EQ (undoName(), edit.stepName);
        // A fresh step must drop any redo left over from the previous iteration's undo and redo.
        EXPECT_FALSE (history().canRedo());

        // Undo restores both the parameter values and the recipe box's label and index.
        editor->undo();
        EXPECT_EQ (allPlainValues(), valuesBefore);
        EXPECT_EQ (editor->presetBox.getText(), "before");
        EXPECT_EQ (editor->presetIndex, 0);
        EXPECT_EQ (history().getRedoName(), edit.stepName);

        editor->redo();
        EXPECT_EQ (allPlainValues(), valuesAfter);
        // Redo brings back the recipe box exactly as the edit left it, not just the values.
        EXPECT_EQ (editor->recipeShown(), shownAfter);
        EXPECT_EQ (editor->presetBox.getText(), shownAfter.text);
    }
}

TEST_F (EditHistoryTest, UndoPutsBackOnlyWhatTheStepChangedEachInAGestureOfItsOwn)
{
    const auto beforeRoll = allPlainValues();
    click (editor->diceButton);
    const auto afterRoll = allPlainValues();

    // Host automation after the roll, on a control the roll leaves alone.
    processor.getValueTreeState().getParameter ("output")->setValueNotifyingHost (0.25f);
    // Automation on output, which a roll never touches, comes after the roll. It must survive the
    // undo of the roll.
    const auto automatedOutput = plainValue ("output");
    ASSERT_EQ (undoName(), "chef's choice");

    ParameterRecorder recorder (processor);
    undoByKey();

    auto expected = beforeRoll;
    // Only the rolled parameters go back, so output keeps its automated value instead of its
    // pre-roll one.
    expected[outputIndex] = automatedOutput;
    EXPECT_EQ (allPlainValues(), expected);
    EXPECT_EQ (editor->presetBox.getText(), "soft centre");

    std::vector<std::string> moved;

    // The parameters the roll actually changed, in parameterIds order. The recorder must see one
    // begin, set and end gesture for each, and none for the others.
    for (size_t i = 0; i < parameterIds.size(); ++i)
        if (beforeRoll[i] != afterRoll[i])
            moved.push_back (parameterIds[i]);

    EXPECT_EQ (recorder.events(), ParameterRecorder::gesturesOn (moved));
}

TEST_F (EditHistoryTest, HostChangesAreNoStepsOfTheUser)
{
    auto& tree = processor.getValueTreeState();
    // Automation, a program change and a full state round-trip each change the processor, but none
    // counts as a user step.
    tree.getParameter ("bite")->setValueNotifyingHost (0.1f);      // automation
    processor.setCurrentProgram (5);                                // a program change
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_FALSE (history().canUndo());
}

TEST_F (EditHistoryTest, KeysUndoAndRedoAndANewEditDropsWhatCouldBeRedone)
{
    click (editor->diceButton);
    const auto firstRoll = allPlainValues();
    click (editor->diceButton);
    const auto secondRoll = allPlainValues();
    click (editor->diceButton);

    // Undo twice from the third roll lands on the first roll.
    undoByKey();
    undoByKey();
    EXPECT_EQ (allPlainValues(), firstRoll);

    pressKey ({ 'z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0 });
    // Command-shift-Z redoes the second roll; after another undo, command-Y redoes it too.
    EXPECT_EQ (allPlainValues(), secondRoll);
    undoByKey();
    pressKey ({ 'y', juce::ModifierKeys::commandModifier, 0 });
    EXPECT_EQ (allPlainValues(), secondRoll);

    click (editor->swapButton);
    // A new edit after an undo discards the redo branch and becomes the latest step.
    EXPECT_FALSE (history().canRedo());
    EXPECT_EQ (undoName(), "swap");
}

TEST_F (EditHistoryTest, KeepsTheLatestStepsAndOutlivesTheWindow)
{
    // Each choosePreset (+1) is one step, so ten more steps than the cap are made and the oldest
    // ten are dropped.
    const int numEdits = (int) EditHistory::maximumSteps + 10;

    for (int i = 0; i < numEdits; ++i)
        editor->choosePreset (+1);

    // The window is closed and opened again; the history stays with the processor.
    editor = std::make_unique<Editor> (processor);

    int numUndone = 0;

    while (history().canUndo())
    {
        editor->undo();
        ++numUndone;
    }

    EXPECT_GE (numUndone, 100);
    EXPECT_EQ ((size_t) numUndone, EditHistory::maximumSteps);
    // Back to where the oldest step kept began: ten recipes on from "soft centre".
    EXPECT_EQ (editor->presetBox.getText(), factoryPresets[10].name);
}

TEST_F (EditHistoryTest, TheBackgroundMenuNamesTheStepsAndGreysWhatCannotBeDone)
{
    const auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<juce::String, bool>> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isEnabled);

        return items;
    };

    using Items = std::vector<std::pair<juce::String, bool>>;
    // With no history, both items read plainly and are disabled.
    EXPECT_EQ (itemsOf (editor->historyMenu()), (Items { { "Undo", false }, { "Redo", false } }));

    click (editor->diceButton);
    EXPECT_EQ (itemsOf (editor->historyMenu()), (Items { { "Undo chef's choice", true }, { "Redo", false } }));

    // Choosing an item does what it says.
    const auto menu = editor->historyMenu();
    juce::PopupMenu::MenuItemIterator undoItem (menu);
    ASSERT_TRUE (undoItem.next());
    undoItem.getItem().action();
    EXPECT_EQ (itemsOf (editor->historyMenu()), (Items { { "Undo", false }, { "Redo chef's choice", true } }));
}

TEST_F (EditHistoryTest, ARightClickOnTheBackgroundTheDiceOrTheArrowsOpensAMenuInsteadOfClicking)
{
    const auto before = allPlainValues();
    // This copies a real mouse event on the component but swaps in the right-button modifier, with
    // a click count of 1.
    const auto rightClickOn = [] (juce::Component& component)
    {
        const auto event = mouseEventOn (component, 1);
        return juce::MouseEvent (event.source, event.position, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                 event.pressure, event.orientation, event.rotation, event.tiltX, event.tiltY,
                                 &component, &component, event.eventTime, event.mouseDownPosition, event.mouseDownTime, 1, false);
    };

    for (auto* component : std::initializer_list<juce::Component*> { editor.get(), &editor->diceButton,
                                                                     &editor->previousPresetButton, &editor->nextPresetButton })
    {
        component->mouseDown (rightClickOn (*component));
        component->mouseUp (rightClickOn (*component));
        // dismissAllActiveMenus returns true only when a menu was open, so this shows that the
        // right click opened one.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << component->getTitle();
    }

    // Nothing was clicked in effect: values are unchanged and no step was recorded.
    EXPECT_EQ (allPlainValues(), before);
    EXPECT_FALSE (history().canUndo());
}
