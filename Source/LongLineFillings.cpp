/*
 * Holds the long-line filling step; its body leaves the buffer and the state unchanged.
 */
#include "PluginProcessor.h"

void VortelinAudioProcessor::processLongLineFilling (juce::AudioBuffer<float>&, FillingState&, int, float, float, float, float)
{
}
