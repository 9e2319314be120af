#include "PluginEditor.h"

void VortelinAudioProcessorEditor::openSaveDialog()
{
}

void VortelinAudioProcessorEditor::openLoadDialog()
{
}

void VortelinAudioProcessorEditor::saveRecipeTo (const juce::File&)
{
}

void VortelinAudioProcessorEditor::loadRecipeFrom (const juce::File&)
{
}
