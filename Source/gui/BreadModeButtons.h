#pragma once

#include "../Parameters.h"
#include "EditRecorder.h"
#include "Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The link, mirror and free buttons, bound to breadMode.

    A click writes the mode, as a step of the user's; every change of the mode, whether from a click, the host or a recipe,
    lights only its own button and enables Bread 2's knobs in free mode alone (dimmed otherwise)
    as soon as it reaches the message thread. The window owns the buttons' place and look.
*/
class BreadModeButtons
{
public:
    BreadModeButtons (juce::AudioProcessorValueTreeState& parameters, std::array<Knob, 3>& breadTwoKnobs,
                      EditRecorder recordEdit);

    juce::TextButton linkButton, mirrorButton, freeButton;

private:
    void choose (BreadMode mode);
    void show (BreadMode mode);
    BreadMode currentMode() const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::RangedAudioParameter& breadMode;
    std::array<Knob, 3>& breadTwoKnobs;
    EditRecorder recordEdit;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BreadModeButtons)
};
