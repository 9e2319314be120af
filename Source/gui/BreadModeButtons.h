#pragma once

#include "../Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The link, mirror and free buttons, bound to breadMode.

    A click writes the mode; every change of the mode, whether from a click, the host or a recipe,
    lights only its own button and enables Bread 2's knobs in free mode alone (dimmed otherwise)
    as soon as it reaches the message thread. The window owns the buttons' place and look.
*/
class BreadModeButtons
{
public:
    BreadModeButtons (juce::AudioProcessorValueTreeState& parameters, std::array<juce::Slider, 3>& breadTwoKnobs);

    juce::TextButton linkButton, mirrorButton, freeButton;

private:
    void choose (BreadMode mode);
    void show (BreadMode mode);
    BreadMode currentMode() const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::RangedAudioParameter& breadMode;
    std::array<juce::Slider, 3>& breadTwoKnobs;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BreadModeButtons)
};
