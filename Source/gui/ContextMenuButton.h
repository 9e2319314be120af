#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button with a menu of its own: a right-click, Shift+F10 while it has the keyboard focus,
    or assistive technology's "show menu" calls onMenu instead of clicking it. */
class ContextMenuButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    std::function<void()> onMenu;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** The key that opens a focused control's menu, as on every desktop. */
    static bool isMenuKey (const juce::KeyPress& key);

    void showMenu();
};
