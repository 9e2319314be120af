#pragma once

#include "look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the editor's pads, display windows, die and jewelled knobs.

    The variants follow what the editor gives its controls: the component ID "recipeDice" puts a
    die on a pad, an ID ending in "Display" turns a combo box into a lit display window, and the
    rotary fill colour Palette::amber (exactly) selects the dark filling knob over the light
    bread knob.
*/
class VortelinLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VortelinLookAndFeel();
    ~VortelinLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinLookAndFeel)
};
