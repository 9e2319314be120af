/*
 * Gives TitledComboBox an accessibility handler that reports it as a combo box. Its value is the
 * shown text, its help is the tooltip, and its expanded state follows the popup. onPopup runs
 * before any popup opens. Both accessibility actions call showPopup through the ComboBox
 * reference, which dispatches to the override here, so assistive technology gets the same
 * refreshed list as mouse and keyboard.
 */
#include "TitledComboBox.h"

namespace
{
    class ShownText : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit ShownText (juce::ComboBox& boxToRead) : box (boxToRead) {}

        // Read-only: setValueAsString ignores its input, so a screen reader cannot change the
        // choice by setting text.
        bool isReadOnly() const override                        { return true; }
        juce::String getCurrentValueAsString() const override   { return box.getText(); }
        void setValueAsString (const juce::String&) override    {}

    private:
        juce::ComboBox& box;
    };

    class TitledComboBoxHandler : public juce::AccessibilityHandler
    {
    public:
        explicit TitledComboBoxHandler (juce::ComboBox& boxToWrap)
            : juce::AccessibilityHandler (boxToWrap, juce::AccessibilityRole::comboBox, actionsOf (boxToWrap),
                                          { std::make_unique<ShownText> (boxToWrap) }),
              box (boxToWrap)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            const auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
            return box.isPopupActive() ? state.withExpanded() : state.withCollapsed();
        }

        juce::String getHelp() const override   { return box.getTooltip(); }

    private:
        static juce::AccessibilityActions actionsOf (juce::ComboBox& box)
        {
            return juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [&box] { box.showPopup(); })
                                               .addAction (juce::AccessibilityActionType::showMenu, [&box] { box.showPopup(); });
        }

        juce::ComboBox& box;
    };
}

void TitledComboBox::showPopup()
{
    if (onPopup != nullptr)
        onPopup();

    // onPopup runs first so that a list it refills is the one the popup shows.
    juce::ComboBox::showPopup();
}

std::unique_ptr<juce::AccessibilityHandler> TitledComboBox::createAccessibilityHandler()
{
    return std::make_unique<TitledComboBoxHandler> (*this);
}
