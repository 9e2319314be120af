#include "PluginProcessor.h"

void VortelinAudioProcessor::processOuterStage (juce::AudioBuffer<float>&, OuterStage&, int, float, float, float)
{
}

void VortelinAudioProcessor::processFilling (juce::AudioBuffer<float>&, FillingState&, int, float, float, float, float)
{
}
