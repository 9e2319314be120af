#include "PluginProcessor.h"

void VortelinAudioProcessor::processOuterStage (juce::AudioBuffer<float>&, OuterStage&, int, float, float, float)
{
}

void VortelinAudioProcessor::processFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                                             float c1, float c2, float c3, float c4)
{
    if (state.bufferLeft.empty())
        return;

    if (type < 5)
    {
        state.lastType = -1;

        if (type == 1)
            processReverbFilling (buffer, state, c1, c2, c3, c4);
        else
            processLongLineFilling (buffer, state, type, c1, c2, c3, c4);

        return;
    }

    // Types 5 to 8 share the oscillator, the resonator lines and the one-pole memories, so each
    // one starts from silence when it takes them over.
    if (type != state.lastType)
    {
        state.oscPhase = 0.0;
        state.resonatorIndex = 0;
        state.lowpassState[0] = state.lowpassState[1] = 0.0f;
        state.resonatorLeft.clear();
        state.resonatorRight.clear();
    }

    state.lastType = type;

    if (state.resonatorLeft.empty())
        return;

    processOscillatorFilling (buffer, state, type, c1, c2, c3, c4);
}

void VortelinAudioProcessor::processReverbFilling (juce::AudioBuffer<float>& buffer, FillingState& state,
                                                   float c1, float c2, float c3, float c4)
{
    juce::Reverb::Parameters reverbParameters;
    reverbParameters.roomSize = 0.25f + 0.73f * c1;
    reverbParameters.damping = 1.0f - c2;
    reverbParameters.wetLevel = 0.55f * c4;
    reverbParameters.dryLevel = 1.0f - 0.35f * c4;
    reverbParameters.width = 0.25f + 0.75f * c3;
    reverbParameters.freezeMode = 0.0f;
    state.reverb.setParameters (reverbParameters);

    juce::dsp::AudioBlock<float> block (buffer);
    state.reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
}
