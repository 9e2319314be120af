#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box that tells assistive technology its title (what it chooses, such as "Filling type")
    and its text as the value. JUCE's own combo box gives its text as the title, so a screen reader
    would hear "reverb" without knowing what it is. */
class TitledComboBox : public juce::ComboBox
{
public:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};
