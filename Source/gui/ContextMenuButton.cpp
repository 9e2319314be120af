/*
 * Gives a text button a menu of its own. Popup-menu mouse events call onMenu and are kept from
 * TextButton's handling at down, drag and up. Shift+F10 does the same from the keyboard. An
 * accessibility handler offers both a press and a show-menu action; it is titled by the button
 * text when no title is set and takes its help from the tooltip.
 */
#include "ContextMenuButton.h"

namespace
{
    class ContextMenuButtonHandler : public juce::AccessibilityHandler
    {
    public:
        explicit ContextMenuButtonHandler (ContextMenuButton& buttonToWrap)
            : juce::AccessibilityHandler (buttonToWrap, juce::AccessibilityRole::button, actionsOf (buttonToWrap)),
              button (buttonToWrap)
        {
        }

        juce::String getTitle() const override
        {
            const auto title = juce::AccessibilityHandler::getTitle();
            return title.isNotEmpty() ? title : button.getButtonText();
        }

        juce::String getHelp() const override   { return button.getTooltip(); }

    private:
        static juce::AccessibilityActions actionsOf (ContextMenuButton& button)
        {
            // Both actions call back into the wrapped button, so assistive technology reaches the
            // same click and menu paths as the mouse.
            return juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [&button] { button.triggerClick(); })
                                               .addAction (juce::AccessibilityActionType::showMenu, [&button] { button.showMenu(); });
        }

        ContextMenuButton& button;
    };
}

void ContextMenuButton::showMenu()
{
    // With no onMenu set, every menu route does nothing.
    if (onMenu != nullptr)
        onMenu();
}

// A right-click opens the menu and must not also click the button, as JUCE's buttons do for any
// mouse button.
void ContextMenuButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showMenu();
    else
        juce::TextButton::mouseDown (e);
}

void ContextMenuButton::mouseUp (const juce::MouseEvent& e)
{
    // The release of a right-click is dropped as its press was, so the base class never ends a
    // press it didn't begin.
    if (! e.mods.isPopupMenu())
        juce::TextButton::mouseUp (e);
}

void ContextMenuButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        juce::TextButton::mouseDrag (e);
}

bool ContextMenuButton::isMenuKey (const juce::KeyPress& key)
{
    return key == juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0);
}

bool ContextMenuButton::keyPressed (const juce::KeyPress& key)
{
    if (! isMenuKey (key))
        return juce::TextButton::keyPressed (key);

    showMenu();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> ContextMenuButton::createAccessibilityHandler()
{
    return std::make_unique<ContextMenuButtonHandler> (*this);
}
