/*
 * Tests the dice button's keep choices, set through the editor's dice menu. Kept recipe groups
 * stay as they were, while the other parameters take exactly the values an unkept roll from the
 * same seed gives. With every group kept, a click changes no value, leaves the recipe box alone
 * and records no undo step. The ticks show in the menu and in the button's description, and they
 * carry over to a new editor because they live in the processor's randomiser. The helpers rebuild
 * the menu from the editor on each call and act on items by their text.
 */
#include "EditorFixture.h"

namespace
{
    class DiceTest : public EditorFixture
    {
    protected:
        void TearDown() override
        {
            // Every group's keep flag is cleared after each test, so no keep choice set here
            // outlives the test.
            for (auto group : allGroups)
                processor.getRandomiser().setKept (group, false);
        }

        // The groups TearDown clears. The tests reach them only through the menu texts, never by
        // setting flags directly.
        static constexpr RecipeGroup allGroups[] { RecipeGroup::breads, RecipeGroup::filling, RecipeGroup::toastAndBite };

        /** The values a roll from `seed` gives with nothing kept, on a processor of its own. */
        static std::vector<float> freeRollFrom (unsigned seed)
        {
            // A processor of its own has nothing kept and leaves the fixture's randomiser
            // untouched. Its roll from the same seed is therefore the reference for the unkept
            // groups. Values are read in parameterIds order, the order the first test uses to
            // index allPlainValues.
            VortelinAudioProcessor reference;
            reference.getRandomiser().seed (seed);
            reference.getRandomiser().randomise (reference.getValueTreeState());

            std::vector<float> values;

            for (auto* id : parameterIds)
                values.push_back (reference.getValueTreeState().getRawParameterValue (id)->load());

            return values;
        }

        // The menu is built fresh from the editor on each call. It yields the texts of the ticked
        // items in menu order, and an empty list when nothing is kept.
        std::vector<juce::String> dicePopupTicks()
        {
            std::vector<juce::String> ticked;
            const auto menu = editor->diceMenu();

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().isTicked)
                    ticked.push_back (it.getItem().text);

            return ticked;
        }

        // Runs the action of every item whose text matches. Each action toggles a keep flag, so
        // calling this twice with one text restores it. A text that matches no item does nothing.
        void toggleInMenu (const juce::String& text)
        {
            const auto menu = editor->diceMenu();

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().text == text)
                    it.getItem().action();
        }
    };
}

TEST_F (DiceTest, AKeptGroupStaysAndTheRestRollsAsIfNothingWereKept)
{
    struct Case
    {
        std::vector<RecipeGroup> kept;
        std::vector<const char*> menuTexts;
    };

    const Case cases[] {
        { { RecipeGroup::breads }, { "Keep the breads" } },
        { { RecipeGroup::filling }, { "Keep the filling" } },
        { { RecipeGroup::toastAndBite }, { "Keep toast and bite" } },
        { { RecipeGroup::breads, RecipeGroup::toastAndBite }, { "Keep the breads", "Keep toast and bite" } },
    };

    for (const auto& c : cases)
    {
        for (auto* text : c.menuTexts)
            toggleInMenu (text);

        // A known recipe is applied first, so "before" holds defined values for the kept groups to
        // be checked against.
        processor.applyPreset (2);
        const auto before = allPlainValues();
        const unsigned seed = 99;
        // Seeding just before the click makes the roll start from the same engine state as
        // freeRollFrom (seed). Matching values for the unkept groups then show that keeping a
        // group does not shift the draws of the others.
        processor.getRandomiser().seed (seed);
        click (editor->diceButton);

        const auto free = freeRollFrom (seed);
        const auto after = allPlainValues();

        for (size_t i = 0; i < parameterIds.size(); ++i)
        {
            const auto group = recipeGroupOf (parameterIds[i]);
            const auto isKept = group.has_value() && std::find (c.kept.begin(), c.kept.end(), *group) != c.kept.end();
            // Output belongs to no group and is never rolled.
            EXPECT_EQ (after[i], isKept || ! group.has_value() ? before[i] : free[i]) << parameterIds[i];
        }

        // Even a partial roll relabels the recipe box as chef's choice.
        EXPECT_EQ (editor->presetBox.getText(), "chef's choice");

        // Toggling the same texts again unticks them, so the next case starts with nothing kept.
        for (auto* text : c.menuTexts)
            toggleInMenu (text);
    }
}

TEST_F (DiceTest, WithEverythingKeptTheDiceChangesNothingAndMakesNoStep)
{
    for (auto* text : { "Keep the breads", "Keep the filling", "Keep toast and bite" })
        toggleInMenu (text);

    const auto before = allPlainValues();
    click (editor->diceButton);

    EXPECT_EQ (allPlainValues(), before);
    // With nothing free to change, the box keeps showing the fixture's starting recipe instead of
    // chef's choice.
    EXPECT_EQ (editor->presetBox.getText(), "soft centre");
    EXPECT_FALSE (processor.getEditHistory().canUndo());
}

TEST_F (DiceTest, TheTicksShowInTheMenuAndTheDescriptionAndOutliveTheWindow)
{
    EXPECT_TRUE (dicePopupTicks().empty());
    EXPECT_EQ (editor->diceButton.getDescription(), "Keeps nothing");

    toggleInMenu ("Keep the filling");
    toggleInMenu ("Keep toast and bite");
    EXPECT_EQ (dicePopupTicks(), (std::vector<juce::String> { "Keep the filling", "Keep toast and bite" }));
    // The description joins the kept group names into one phrase, unlike the menu's separate item
    // texts.
    EXPECT_EQ (editor->diceButton.getDescription(), "Keeps the filling, toast and bite");

    // A new editor on the same processor rebuilds its menu and description from the processor's
    // randomiser, so both ticks remain.
    editor = std::make_unique<VortelinAudioProcessorEditor> (processor);
    EXPECT_EQ (dicePopupTicks(), (std::vector<juce::String> { "Keep the filling", "Keep toast and bite" }));
    EXPECT_EQ (editor->diceButton.getDescription(), "Keeps the filling, toast and bite");

    toggleInMenu ("Keep the filling");
    EXPECT_EQ (dicePopupTicks(), (std::vector<juce::String> { "Keep toast and bite" }));
}
