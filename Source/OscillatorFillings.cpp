#include "PluginProcessor.h"

void VortelinAudioProcessor::processOscillatorFilling (juce::AudioBuffer<float>&, FillingState&, int, float, float, float, float)
{
}
