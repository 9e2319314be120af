/*
 * Declares the editor as JUCE's generic editor, which shows the processor's parameters as plain
 * controls.
 */
#pragma once

#include "PluginProcessor.h"

class VortelinAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit VortelinAudioProcessorEditor (VortelinAudioProcessor& p) : juce::GenericAudioProcessorEditor (p) {}
};
