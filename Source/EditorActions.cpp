#include "PluginEditor.h"

void VortelinAudioProcessorEditor::setBreadMode (int mode)
{
    audioProcessor.setParameterPlain ("breadMode", (float) mode);
}

void VortelinAudioProcessorEditor::copyBreadTwoToOne()
{
}

void VortelinAudioProcessorEditor::copyBreadOneToTwo()
{
}

void VortelinAudioProcessorEditor::swapBreads()
{
}

void VortelinAudioProcessorEditor::randomiseRecipe()
{
}

void VortelinAudioProcessorEditor::choosePreset (int step)
{
    presetIndex = (presetIndex + step + VortelinAudioProcessor::numFactoryPresets)
                      % VortelinAudioProcessor::numFactoryPresets;
    audioProcessor.applyPreset (presetIndex);
    presetBox.setText (juce::isPositiveAndBelow (presetIndex, VortelinAudioProcessor::numFactoryPresets)
                           ? juce::String (VortelinAudioProcessor::factoryPresets[(size_t) presetIndex].name)
                           : juce::String(),
                       juce::dontSendNotification);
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
