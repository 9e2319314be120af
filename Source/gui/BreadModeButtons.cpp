/*
 * Binds three toggle buttons to the breadMode parameter through a ParameterAttachment. A click
 * runs a named history step that writes the mode. Each value the attachment reports is turned into
 * a mode, which lights that mode's button alone and enables Bread 2's knobs only in free mode. The
 * initial update at construction shows the stored mode before any change arrives.
 */
#include "BreadModeButtons.h"
#include "../state/ParameterEdits.h"

namespace
{
    juce::RangedAudioParameter& breadModeParameter (juce::AudioProcessorValueTreeState& parameters)
    {
        auto* parameter = parameters.getParameter (ParameterIds::breadMode);
        jassert (parameter != nullptr);
        return *parameter;
    }

    BreadMode modeFromValue (float value)
    {
        // Rounds, then clamps, so 1.4 shows mode 1 and any value past the last mode shows the last
        // one.
        return (BreadMode) juce::jlimit (0, numBreadModes - 1, juce::roundToInt (value));
    }
}

BreadModeButtons::BreadModeButtons (juce::AudioProcessorValueTreeState& tree, std::array<Knob, 3>& knobs,
                                    EditRecorder recorder)
    : parameters (tree),
      breadMode (breadModeParameter (tree)),
      breadTwoKnobs (knobs),
      recordEdit (std::move (recorder)),
      attachment (breadMode, [this] (float value) { show (modeFromValue (value)); })
{
    const std::pair<juce::TextButton*, BreadMode> buttons[] {
        { &linkButton, BreadMode::link }, { &mirrorButton, BreadMode::mirror }, { &freeButton, BreadMode::free }
    };

    for (const auto& [button, mode] : buttons)
    {
        button->setButtonText (breadModeNames()[(int) mode]);
        button->setClickingTogglesState (true);
        // The init-capture copies the mode, since a structured binding can't be captured by name
        // before C++20.
        button->onClick = [this, m = mode] { choose (m); };
    }

    attachment.sendInitialUpdate();
}

void BreadModeButtons::choose (BreadMode mode)
{
    recordEdit (breadModeNames()[(int) mode] + " mode", [this, mode] { setBreadMode (parameters, mode); });
    // A click on the mode already on changes no value, so nothing calls back: its button,
    // toggled off by the click, is lit again here.
    show (currentMode());
}

BreadMode BreadModeButtons::currentMode() const
{
    // getValue is normalised; converting it back to the parameter's range gives the mode's number
    // before rounding.
    return modeFromValue (breadMode.convertFrom0to1 (breadMode.getValue()));
}

void BreadModeButtons::show (BreadMode mode)
{
    linkButton.setToggleState (mode == BreadMode::link, juce::dontSendNotification);
    mirrorButton.setToggleState (mode == BreadMode::mirror, juce::dontSendNotification);
    freeButton.setToggleState (mode == BreadMode::free, juce::dontSendNotification);

    const auto breadTwoIsFree = mode == BreadMode::free;

    for (auto& knob : breadTwoKnobs)
    {
        knob.setEnabled (breadTwoIsFree);
        knob.setAlpha (breadTwoIsFree ? 1.0f : 0.8f);
    }
}
