/*
 * Checks that the plugin editor, shown in a window of its own, can be used through assistive
 * technology and the keyboard. The fixture puts the editor into free bread mode and onto the
 * desktop. It then collects the accessibility handlers of the editor's direct children whose roles
 * mark them as controls. The tests compare those titles, and the keyboard focus order, against one
 * list kept in layout order. They also check that knob titles follow the chosen types, and that
 * values read and written through the handlers match the parameters.
 */
#include "EditorFixture.h"

namespace
{
    /** The editor in a window of its own, as assistive technology and the keyboard reach it. */
    class AccessibilityTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // Bread 2's knobs take part only in free mode.
            setPlainValue ("breadMode", 2.0f);
            editor->setVisible (true);
            // The editor is shown and given a temporary desktop window, so it is reached the way
            // assistive technology and the keyboard reach it.
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        }

        // Only sliders, combo boxes, buttons and toggle buttons count as controls; a child with
        // any other role is left out of the lists below.
        static bool isControl (const juce::AccessibilityHandler& handler)
        {
            const auto role = handler.getRole();
            return role == juce::AccessibilityRole::slider || role == juce::AccessibilityRole::comboBox
                || role == juce::AccessibilityRole::button || role == juce::AccessibilityRole::toggleButton;
        }

        /** The window's controls as assistive technology lists them, in order. */
        std::vector<juce::AccessibilityHandler*> accessibleControls()
        {
            // Only the editor's direct accessible children are looked at, so a control nested
            // inside another component would not appear here.
            auto* window = editor->getAccessibilityHandler();

            // With no handler the list is empty, so the title comparison fails instead of the test
            // crashing.
            if (window == nullptr)
                return {};

            std::vector<juce::AccessibilityHandler*> controls;

            for (auto* child : window->getChildren())
                if (isControl (*child))
                    controls.push_back (child);

            return controls;
        }

        juce::StringArray accessibleTitles()
        {
            juce::StringArray titles;

            for (auto* control : accessibleControls())
                titles.add (control->getTitle());

            return titles;
        }

        // Records a test failure when a control gives assistive technology no handler.
        juce::AccessibilityHandler& handlerOf (juce::Component& control)
        {
            auto* handler = control.getAccessibilityHandler();
            EXPECT_NE (handler, nullptr);
            return *handler;
        }
    };

    /** Every control's title in the order of the layout: the displays, the three plates' knobs from
        left to right, the mode row, the recipe console, the finishing controls. */
    const juce::StringArray titlesInLayoutOrder {
        "Bread type", "Filling type", "Bread type",
        "Bread 1 cut", "Bread 1 shape", "Bread 1 amount",
        "Filling grain", "Filling motion", "Filling feedback", "Filling amount",
        "Bread 2 cut", "Bread 2 shape", "Bread 2 amount",
        "Copy Bread 2 to Bread 1", "Link mode", "Mirror mode", "Free mode", "Copy Bread 1 to Bread 2", "Swap breads",
        "Chef's choice", "Previous recipe", "Recipe", "Next recipe", "Save recipe", "Load recipe",
        "Toast", "Bite", "Output",
    };
}

TEST_F (AccessibilityTest, EveryControlHasATitleAndTheyComeInTheLayoutsOrder)
{
    // Joining both lists into one string means order, count and repeats all have to match; "Bread
    // type" is expected twice, as the first and third entries. A failure prints both lists in
    // full.
    EXPECT_EQ (accessibleTitles().joinIntoString (", "), titlesInLayoutOrder.joinIntoString (", "));
}

TEST_F (AccessibilityTest, TheKeyboardVisitsTheControlsInTheSameOrder)
{
    const auto traverser = editor->createKeyboardFocusTraverser();
    ASSERT_NE (traverser, nullptr);

    // Each knob's own text box, which takes typed values, comes straight after its knob.
    std::vector<juce::Component*> controls;

    // The traverser's list runs in focus order over the editor's whole tree, not only its direct
    // children.
    for (auto* component : traverser->getAllComponents (editor.get()))
    {
        // Anything that is not a direct child has to sit inside the control collected just before
        // it. For example, a knob's text box right after its knob passes, but a component reached
        // before any control, or inside an earlier one, fails.
        if (component->getParentComponent() == editor.get())
            controls.push_back (component);
        else
            EXPECT_TRUE (! controls.empty() && controls.back()->isParentOf (component));
    }

    juce::StringArray titles;

    for (auto* control : controls)
        titles.add (handlerOf (*control).getTitle());

    EXPECT_EQ (titles.joinIntoString (", "), titlesInLayoutOrder.joinIntoString (", "));
    // Focus starts on the first control of the layout, the first bread display.
    EXPECT_EQ (traverser->getDefaultComponent (editor.get()), &editor->breadOneTypeBox);
}

TEST_F (AccessibilityTest, KnobTitlesFollowTheCaptionsOfTheChosenTypes)
{
    // The type is chosen through the box itself, with a synchronous notification, so the parameter
    // and the captions have changed before the titles are read.
    editor->breadOneTypeBox.setSelectedItemIndex (breadTypeNames().indexOf ("chorus"), juce::sendNotificationSync);
    setPlainValue ("fillingType", (float) fillingTypeNames().indexOf ("reverb"));

    const std::pair<juce::Slider*, const char*> knobs[] {
        { &editor->leftKnobs[0], "Bread 1 rate" }, { &editor->leftKnobs[2], "Bread 1 mix" },
        { &editor->rightKnobs[1], "Bread 2 depth" },
        { &editor->fillKnobs[0], "Filling space" }, { &editor->fillKnobs[2], "Filling width" },
    };

    // Each title joins the side's name with the caption of the chosen type, e.g. "Bread 1" with
    // "rate".
    for (const auto& [knob, title] : knobs)
        EXPECT_EQ (handlerOf (*knob).getTitle(), title);
}

TEST_F (AccessibilityTest, ControlsGiveTheirValuesAsTheyShowThem)
{
    setPlainValue ("left1", 0.68f);
    setPlainValue ("output", -3.5f);
    setPlainValue ("fillingType", (float) fillingTypeNames().indexOf ("wavefold"));

    const std::pair<juce::Component*, juce::String> values[] {
        { &editor->leftKnobs[0], "0.680" },
        { &editor->outputKnob, "-3.5 dB" },
        { &editor->fillingTypeBox, "wavefold" },
        { &editor->presetBox, "soft centre" },
    };

    // Each value must read exactly as the control shows it: the knob with three decimals, the
    // output knob in dB, and the combo boxes by the names they show.
    for (const auto& [control, shown] : values)
    {
        auto* value = handlerOf (*control).getValueInterface();
        // The expected text is streamed into the failure message, so a failing run names the
        // control.
        ASSERT_NE (value, nullptr) << shown;
        EXPECT_EQ (value->getCurrentValueAsString(), shown);
    }

    // A value written through assistive technology reaches the parameter.
    handlerOf (editor->leftKnobs[1]).getValueInterface()->setValueAsString ("0.250");
    // Writing "0.250" as text has to set the left2 parameter to 0.25 in plain units.
    EXPECT_FLOAT_EQ (plainValue ("left2"), 0.25f);

    // The mode buttons tell which one is on.
    EXPECT_TRUE (handlerOf (editor->modeButtons.freeButton).getCurrentState().isChecked());
    EXPECT_FALSE (handlerOf (editor->modeButtons.linkButton).getCurrentState().isChecked());
}
