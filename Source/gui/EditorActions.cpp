#include "PluginEditor.h"
#include "../state/ParameterEdits.h"

void VortelinAudioProcessorEditor::copyBreadTwoToOne()
{
    copyBreadControls (audioProcessor.getValueTreeState(), breadTwoControlIds, breadOneControlIds);
}

void VortelinAudioProcessorEditor::copyBreadOneToTwo()
{
    copyBreadControls (audioProcessor.getValueTreeState(), breadOneControlIds, breadTwoControlIds);
}

void VortelinAudioProcessorEditor::swapBreads()
{
    ::swapBreads (audioProcessor.getValueTreeState());
}

void VortelinAudioProcessorEditor::randomiseRecipe()
{
    audioProcessor.getRandomiser().randomise (audioProcessor.getValueTreeState());
    presetBox.setText ("chef's choice", juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::choosePreset (int step)
{
    presetIndex = (presetIndex + step + numFactoryPresets)
                      % numFactoryPresets;
    audioProcessor.applyPreset (presetIndex);
    // The program name is the recipe's name, or empty outside the sixteen.
    presetBox.setText (audioProcessor.getProgramName (presetIndex), juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::presetBoxChanged()
{
    const auto id = presetBox.getSelectedId();

    if (id >= 1)
    {
        presetIndex = id - 1;
        audioProcessor.applyPreset (presetIndex);
    }
}
