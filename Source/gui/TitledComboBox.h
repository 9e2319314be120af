#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box that tells assistive technology its title (what it chooses, such as "Filling type")
    and its text as the value. JUCE's own combo box gives its text as the title, so a screen reader
    would hear "reverb" without knowing what it is. Before its list opens, by mouse, keyboard or
    assistive technology, it calls onPopup, which may fill the list afresh. */
class TitledComboBox : public juce::ComboBox
{
public:
    std::function<void()> onPopup;

    void showPopup() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};
