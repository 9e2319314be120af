#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours of the window, shared by the editor and its look-and-feel. */
namespace Palette
{
    inline const juce::Colour charcoal { 0xff141312 };
    inline const juce::Colour panel    { 0xff1f1d1b };
    inline const juce::Colour bread    { 0xffd2b280 };
    inline const juce::Colour crust    { 0xff743a18 };
    inline const juce::Colour amber    { 0xffca4e10 };
    inline const juce::Colour gold     { 0xfff4a743 };
    inline const juce::Colour cream    { 0xfff2e2c2 };
    inline const juce::Colour teal     { 0xff58e0ca };
}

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

    /** A plain font of the default typeface at the given height. */
    static juce::Font plainFont (float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinLookAndFeel)
};
