/*
 * Tests the editor's actions on the processor's parameters. The mode buttons set the mode in one
 * gesture and light only that button. Link dims Bread 2, while the copy and swap buttons switch to
 * free mode and write the sections. The recipe arrows wrap and step from the editor's own
 * presetIndex, whatever the host selects. The dice rolls every choice and keeps knobs on a 0.001
 * grid in 0.12 to 0.88, drawing from the processor's engine in a fixed order. recipeValues applies
 * a recipe on a separate processor as the reference, and the box ids are the recipe index plus
 * one.
 */
#include "EditorFixture.h"
#include "ParameterRecorder.h"

#include <cmath>
#include <random>
#include <set>

namespace
{
    using Editor = VortelinAudioProcessorEditor;
    using Processor = VortelinAudioProcessor;

    class EditorActionTest : public EditorFixture
    {
    protected:
        /** Gives the six bread controls distinct values, none of them a recipe's. */
        void setDistinctBreadValues()
        {
            // Left and right differ at every position, so any copy or swap leaves a visible change
            // in the values.
            const std::pair<const char*, float> values[] {
                { "left1", 0.2f }, { "left2", 0.35f }, { "left3", 0.125f },
                { "right1", 0.9f }, { "right2", 0.61f }, { "right3", 0.777f },
            };

            for (const auto& [id, value] : values)
                setPlainValue (id, value);
        }

        /** The plain values that applying recipe `index` on a fresh processor gives. */
        static std::vector<float> recipeValues (int index)
        {
            // A separate processor gives the recipe's values without touching the fixture's
            // processor or its history.
            Processor reference;
            reference.applyPreset (index);

            std::vector<float> values;

            for (auto* id : parameterIds)
                values.push_back (reference.getValueTreeState().getRawParameterValue (id)->load());

            return values;
        }

        static juce::String recipeName (int index)
        {
            return factoryPresets[(size_t) index].name;
        }

        /** Picks recipe `index` from the recipe box's list, as the user would. */
        void pickFromList (int index)
        {
            // ComboBox ids start at 1, with 0 meaning nothing selected, so recipe index n has id n
            // + 1. For example, pickFromList (15) selects id 16.
            editor->presetBox.setSelectedId (index + 1, juce::sendNotificationSync);
        }

        // The mode is stored as a float, so it is rounded to compare it with the BreadMode
        // integers.
        int mode() { return juce::roundToInt (plainValue ("breadMode")); }
    };

    constexpr auto modeIndex = breadModeIndex;
    constexpr auto linkMode = (int) BreadMode::link, mirrorMode = (int) BreadMode::mirror, freeMode = (int) BreadMode::free;

    /** A knob value lies on its parameter's 0.001 grid, as closely as a float can. */
    bool onThousandthGrid (float value)
    {
        // The tolerance is in thousandths, so it allows an error of about 1e-6 in the value
        // itself. For example, 0.345f * 1000 gives roughly 345.00002, well within it.
        return std::abs (value * 1000.0f - std::round (value * 1000.0f)) < 1.0e-3f;
    }

    int thousandths (float value)
    {
        // For example, 0.12f gives 120 and 0.88f gives 880, the bounds the dice test checks.
        return juce::roundToInt (value * 1000.0f);
    }
}

//==============================================================================
TEST_F (EditorActionTest, ModeButtonsSetTheModeInOneGestureAndShowOnlyThatModeAtOnce)
{
    auto& modes = editor->modeButtons;
    // The sequence includes clicks on the mode already on (link twice, mirror three times). Each
    // of these must still write breadMode in exactly one gesture.
    const std::pair<juce::TextButton*, int> buttons[] {
        { &modes.mirrorButton, mirrorMode }, { &modes.freeButton, freeMode },     { &modes.linkButton, linkMode },
        { &modes.linkButton, linkMode },     { &modes.mirrorButton, mirrorMode }, { &modes.mirrorButton, mirrorMode },
    };

    for (const auto& [button, expectedMode] : buttons)
    {
        ParameterRecorder recorder (processor);
        click (*button);
        EXPECT_EQ (mode(), expectedMode);
        EXPECT_EQ (recorder.events(), ParameterRecorder::gestureOn ("breadMode"));

        // A click on the mode already on leaves it lit.
        EXPECT_EQ (modes.linkButton.getToggleState(), expectedMode == linkMode);
        EXPECT_EQ (modes.mirrorButton.getToggleState(), expectedMode == mirrorMode);
        EXPECT_EQ (modes.freeButton.getToggleState(), expectedMode == freeMode);
    }
}

TEST_F (EditorActionTest, LinkKeepsEveryBreadValueAndDimsBreadTwoUntilFree)
{
    setPlainValue ("breadMode", (float) freeMode);
    setDistinctBreadValues();
    auto expected = allPlainValues();
    // Link changes only the mode; the bread values stay where they were.
    expected[modeIndex] = (float) linkMode;

    click (editor->modeButtons.linkButton);
    EXPECT_EQ (allPlainValues(), expected);

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (editor->rightKnobs[i].isEnabled());
        EXPECT_FLOAT_EQ (editor->rightKnobs[i].getAlpha(), 0.8f);
        // Bread 2's dimmed knobs still show its own stored values, not Bread 1's.
        EXPECT_DOUBLE_EQ (editor->rightKnobs[i].getValue(), (double) expected[(size_t) right1Index + i]);
        EXPECT_TRUE (editor->leftKnobs[i].isEnabled());
    }

    click (editor->modeButtons.freeButton);

    for (auto& knob : editor->rightKnobs)
    {
        EXPECT_TRUE (knob.isEnabled());
        EXPECT_FLOAT_EQ (knob.getAlpha(), 1.0f);
    }
}

TEST_F (EditorActionTest, CopiesWriteTheModeThenTheThreeControlsAndNothingElse)
{
    struct Copy
    {
        // Pointer to member, so one loop covers both copy buttons. fromFirst and toFirst are the
        // indices of the first control in each section.
        juce::TextButton Editor::* button;
        int fromFirst, toFirst;
        std::vector<std::string> gestures;
    };

    const Copy copies[] {
        { &Editor::copyTwoToOneButton, right1Index, left1Index, { "breadMode", "left1", "left2", "left3" } },
        { &Editor::copyOneToTwoButton, left1Index, right1Index, { "breadMode", "right1", "right2", "right3" } },
    };

    for (const auto& copy : copies)
    {
        // Link mode, Bread 1 at 0.2 and Bread 2 at 0.9 in the first control, and so on.
        setPlainValue ("breadMode", (float) linkMode);
        setDistinctBreadValues();
        // The label is set without notification. A copy must leave it unchanged, unlike a roll.
        editor->presetBox.setText ("lunch", juce::dontSendNotification);

        auto expected = allPlainValues();
        // Every copy leaves the processor in free mode, whatever mode it started in.
        expected[modeIndex] = (float) freeMode;

        for (size_t i = 0; i < 3; ++i)
            expected[(size_t) copy.toFirst + i] = expected[(size_t) copy.fromFirst + i];

        ParameterRecorder recorder (processor);
        click (editor.get()->*copy.button);

        EXPECT_EQ (allPlainValues(), expected);
        EXPECT_EQ (recorder.events(), ParameterRecorder::gesturesOn (copy.gestures));
        EXPECT_EQ (editor->presetBox.getText(), "lunch");

        // Once both sections are equal, copying again changes only the mode, still in four gestures.
        setPlainValue ("breadMode", (float) mirrorMode);
        recorder.clear();
        click (editor.get()->*copy.button);

        EXPECT_EQ (allPlainValues(), expected);
        EXPECT_EQ (recorder.events(), ParameterRecorder::gesturesOn (copy.gestures));
    }
}

TEST_F (EditorActionTest, SwapExchangesTheSectionsInSevenGesturesAndTwiceRestoresThem)
{
    setPlainValue ("breadMode", (float) mirrorMode);
    setDistinctBreadValues();
    editor->presetBox.setText ("chef's choice", juce::dontSendNotification);

    auto original = allPlainValues();
    auto swapped = original;
    // Swap also switches to free mode. The gestures alternate left and right for each of the three
    // positions.
    swapped[modeIndex] = (float) freeMode;

    for (size_t i = 0; i < 3; ++i)
        std::swap (swapped[(size_t) left1Index + i], swapped[(size_t) right1Index + i]);

    ParameterRecorder recorder (processor);
    click (editor->swapButton);

    EXPECT_EQ (allPlainValues(), swapped);
    EXPECT_EQ (recorder.events(),
               ParameterRecorder::gesturesOn ({ "breadMode", "left1", "right1", "left2", "right2", "left3", "right3" }));
    EXPECT_EQ (editor->presetBox.getText(), "chef's choice");

    click (editor->swapButton);
    // Swapping back restores every bread value, but the mode stays free instead of returning to
    // mirror.
    original[modeIndex] = (float) freeMode;
    EXPECT_EQ (allPlainValues(), original);
}

//==============================================================================
TEST_F (EditorActionTest, ArrowsWrapAtBothEndsOfTheRecipeList)
{
    // Index 15 is the last of the sixteen recipes, so next must wrap to 0 and previous back to 15.
    pickFromList (15);
    ASSERT_EQ (editor->presetIndex, 15);
    ASSERT_EQ (editor->presetBox.getText(), "orbiting crumbs");

    click (editor->nextPresetButton);
    EXPECT_EQ (editor->presetIndex, 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (editor->presetBox.getText(), "soft centre");
    // The selected id follows index plus one: 1 for recipe 0 and 16 for recipe 15.
    EXPECT_EQ (editor->presetBox.getSelectedId(), 1);
    EXPECT_EQ (allPlainValues(), recipeValues (0));

    click (editor->previousPresetButton);
    EXPECT_EQ (editor->presetIndex, 15);
    EXPECT_EQ (processor.getCurrentProgram(), 15);
    EXPECT_EQ (editor->presetBox.getText(), "orbiting crumbs");
    EXPECT_EQ (editor->presetBox.getSelectedId(), 16);
    EXPECT_EQ (allPlainValues(), recipeValues (15));
}

TEST_F (EditorActionTest, SixteenStepsApplyEveryRecipeOnceAndReturnToTheStart)
{
    pickFromList (5);

    for (const auto step : { +1, -1 })
    {
        std::vector<int> applied;
        ParameterRecorder recorder (processor);

        for (int i = 0; i < 16; ++i)
        {
            click (step > 0 ? editor->nextPresetButton : editor->previousPresetButton);
            applied.push_back (processor.getCurrentProgram());
            EXPECT_EQ (editor->presetBox.getText(), recipeName (processor.getCurrentProgram()));
        }

        // Sixteen clicks yield sixteen distinct recipes, so every recipe was applied exactly once.
        // Going down from 5, the first is 4 and the last is 5 again.
        EXPECT_EQ (std::set<int> (applied.begin(), applied.end()).size(), 16u);
        EXPECT_EQ (applied.back(), 5);
        EXPECT_EQ (applied.front(), 5 + step);
        EXPECT_EQ (editor->presetIndex, 5);
        // Each step applies a recipe: fifteen gestures of begin, set and end.
        EXPECT_EQ (recorder.events().size(), 16u * 15u * 3u);
    }
}

TEST_F (EditorActionTest, AfterRandomiseTheListAndArrowsWorkFromTheLastRecipeChosenInTheEditor)
{
    pickFromList (4);
    click (editor->diceButton);
    ASSERT_EQ (editor->presetBox.getText(), "chef's choice");
    // After a roll nothing is selected in the box (id 0), but presetIndex and the program still
    // point at recipe 4.
    EXPECT_EQ (editor->presetBox.getSelectedId(), 0);
    EXPECT_EQ (editor->presetIndex, 4);
    EXPECT_EQ (processor.getCurrentProgram(), 4);

    // The recipe at presetIndex can be chosen again from the list and applies again.
    pickFromList (4);
    EXPECT_EQ (allPlainValues(), recipeValues (4));

    click (editor->diceButton);
    click (editor->nextPresetButton);
    // The arrows step from presetIndex even after a roll: 4 goes to 5.
    EXPECT_EQ (editor->presetIndex, 5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (editor->presetBox.getText(), recipeName (5));
    EXPECT_EQ (allPlainValues(), recipeValues (5));
}

TEST_F (EditorActionTest, AProgramChangeByTheHostLeavesTheBoxAndPresetIndexAlone)
{
    pickFromList (2);
    processor.setCurrentProgram (5);

    // The host's program change leaves an open editor showing recipe 2.
    EXPECT_EQ (editor->presetBox.getText(), "inside out");
    EXPECT_EQ (editor->presetBox.getSelectedId(), 3);
    EXPECT_EQ (editor->presetIndex, 2);

    click (editor->nextPresetButton);
    // Next steps from the editor's presetIndex, 2, to 3, even though the host last chose program
    // 5.
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (editor->presetBox.getText(), recipeName (3));
}

TEST_F (EditorActionTest, ANewEditorStartsFromTheLastRecipeAppliedByAnyRoute)
{
    click (editor->previousPresetButton);
    editor = std::make_unique<Editor> (processor);
    // A new editor takes its starting recipe from the processor. Here previous from 0 wrapped to
    // 15.
    EXPECT_EQ (editor->presetIndex, 15);
    EXPECT_EQ (editor->presetBox.getText(), "orbiting crumbs");

    processor.setCurrentProgram (9);
    // Unlike an open editor, a new one does follow the host's program change.
    editor = std::make_unique<Editor> (processor);
    EXPECT_EQ (editor->presetIndex, 9);
    EXPECT_EQ (editor->presetBox.getText(), "wrong lunch");

    // A restored state carries the recipe: the editor of a new instance shows it.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // The editor is released before the restore, so only the saved state carries the recipe into
    // the new instance.
    editor.reset();

    Processor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    Editor restoredEditor (restored);
    EXPECT_EQ (restoredEditor.presetIndex, 9);
    EXPECT_EQ (restoredEditor.presetBox.getText(), "wrong lunch");
}

//==============================================================================
TEST_F (EditorActionTest, RandomiseKeepsKnobsOnTheGridInRangeLeavesOutputAndReachesEveryChoice)
{
    setPlainValue ("output", -4.5f);
    const auto output = plainValue ("output");
    editor->presetBox.setText ("lunch", juce::dontSendNotification);

    std::vector<std::string> gestureOrder { "breadType", "fillingType", "breadMode" };
    // The expected gesture order: the three choices, then every knob in knobParameterIds order.
    gestureOrder.insert (gestureOrder.end(), knobParameterIds.begin(), knobParameterIds.end());

    std::set<int> breadTypes, fillingTypes, modes;

    // 300 clicks miss one of the 13 bread types with a chance of about 13 * (12/13)^300, below 1e-9.
    for (int round = 0; round < 300; ++round)
    {
        ParameterRecorder recorder (processor);
        click (editor->diceButton);

        ASSERT_EQ (recorder.events(), ParameterRecorder::gesturesOn (gestureOrder));
        ASSERT_EQ (editor->presetBox.getText(), "chef's choice");
        ASSERT_EQ (editor->presetBox.getSelectedId(), 0);
        // Output is never rolled, so the plain value set above survives all 300 rolls.
        ASSERT_FLOAT_EQ (plainValue ("output"), output);

        for (auto* id : knobParameterIds)
        {
            const auto value = plainValue (id);
            ASSERT_TRUE (onThousandthGrid (value)) << id << " " << value;
            ASSERT_GE (thousandths (value), 120) << id;
            // Knobs stay within 0.12 to 0.88, checked in whole thousandths.
            ASSERT_LE (thousandths (value), 880) << id;
        }

        breadTypes.insert (juce::roundToInt (plainValue ("breadType")));
        fillingTypes.insert (juce::roundToInt (plainValue ("fillingType")));
        modes.insert (mode());
    }

    EXPECT_EQ (breadTypes, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ (fillingTypes, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (modes, (std::set<int> { linkMode, mirrorMode, freeMode }));
    // Rolls never move presetIndex or the program from the starting recipe 0.
    EXPECT_EQ (editor->presetIndex, 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (EditorActionTest, RandomiseDrawsFromTheProcessorsEngineInItsDocumentedOrder)
{
    // The engine belongs to the processor: a reopened editor carries on with the same sequence.
    constexpr auto seed = 7u;
    processor.getRandomiser().seed (seed);
    // A copy of the engine with the same seed, used to replay the draws the processor's randomiser
    // is expected to make.
    std::mt19937 engine (seed);

    struct Recipe { int breadType, fillingType, breadMode; std::vector<float> knobs; };

    const auto drawRecipe = [this, &engine]
    {
        Recipe recipe;
        recipe.breadType = std::uniform_int_distribution<int> (0, 12) (engine);
        recipe.fillingType = std::uniform_int_distribution<int> (0, 8) (engine);
        recipe.breadMode = std::uniform_int_distribution<int> (0, 2) (engine);

        for (auto* id : knobParameterIds)
        {
            // One engine output per knob, scaled in single precision, then snapped by the parameter.
            const auto x = 0.12f + 0.76f * ((float) (juce::uint32) engine() * (1.0f / 4294967296.0f));
            auto* parameter = processor.getValueTreeState().getParameter (id);
            // A round trip through the parameter's normalised range applies the same snapping the
            // parameter applies to a stored value.
            recipe.knobs.push_back (parameter->convertFrom0to1 (parameter->convertTo0to1 (x)));
        }

        return recipe;
    };

    click (editor->diceButton);
    editor = std::make_unique<Editor> (processor);

    // The first replay consumes the draws of the roll already made before the editor was replaced.
    // The second predicts the next roll.
    drawRecipe();
    const auto expected = drawRecipe();

    click (editor->diceButton);

    EXPECT_EQ (juce::roundToInt (plainValue ("breadType")), expected.breadType);
    EXPECT_EQ (juce::roundToInt (plainValue ("fillingType")), expected.fillingType);
    EXPECT_EQ (mode(), expected.breadMode);

    for (size_t i = 0; i < expected.knobs.size(); ++i)
        EXPECT_FLOAT_EQ (plainValue (knobParameterIds[i]), expected.knobs[i]) << knobParameterIds[i];

    // A roll leaves no presetName property on the state tree.
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("presetName"));
}
