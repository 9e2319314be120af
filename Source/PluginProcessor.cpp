#include "PluginProcessor.h"
#include "PluginEditor.h"

const juce::StringArray VortelinAudioProcessor::breadNames {
    "filter", "drive", "chorus", "echo", "granular", "reverb", "delay",
    "lo-fi", "smear", "ring mod", "wavefold", "resonator", "orbit"
};

const juce::StringArray VortelinAudioProcessor::fillingNames {
    "granular", "reverb", "delay", "lo-fi", "smear", "ring mod", "wavefold", "resonator", "orbit"
};

const juce::StringArray VortelinAudioProcessor::modeNames { "link", "mirror", "free" };

const std::array<const char*, VortelinAudioProcessor::numParameters> VortelinAudioProcessor::parameterIds {
    "breadType", "breadMode", "fillingType",
    "left1", "left2", "left3", "right1", "right2", "right3",
    "fill1", "fill2", "fill3", "fill4", "toast", "bite", "output"
};

int VortelinAudioProcessor::longLengthFor (double sampleRate) noexcept
{
    return juce::jmax (4096, (int) (4.0 * sampleRate));
}

size_t VortelinAudioProcessor::shortLengthFor (double sampleRate) noexcept
{
    return (size_t) (0.1 * sampleRate) + 8;
}

//==============================================================================
VortelinAudioProcessor::VortelinAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "VORTELIN_STATE", createParameterLayout())
{
    for (size_t i = 0; i < parameterValues.size(); ++i)
        parameterValues[i] = parameters.getRawParameterValue (parameterIds[i]);

    randomEngine.seed (std::random_device{}());
    applyPreset (0);
}

VortelinAudioProcessor::~VortelinAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout VortelinAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "breadType", 1 }, "Bread type", breadNames, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "breadMode", 1 }, "Bread mode", modeNames, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "fillingType", 1 }, "Filling type", fillingNames, 0));

    for (auto* id : knobParameterIds)
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f),
                                                                 0.5f));

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "output", 1 }, "Output",
                                                             juce::NormalisableRange<float> (-18.0f, 6.0f, 0.1f),
                                                             0.0f,
                                                             juce::AudioParameterFloatAttributes().withLabel ("dB")));
    return layout;
}

//==============================================================================
const juce::String VortelinAudioProcessor::getName() const   { return "The Vortelin"; }
void VortelinAudioProcessor::releaseResources()              {}
double VortelinAudioProcessor::getTailLengthSeconds() const  { return 4.0; }
bool VortelinAudioProcessor::acceptsMidi() const             { return false; }
bool VortelinAudioProcessor::producesMidi() const            { return false; }
bool VortelinAudioProcessor::isMidiEffect() const            { return false; }
bool VortelinAudioProcessor::hasEditor() const               { return true; }

juce::AudioProcessorEditor* VortelinAudioProcessor::createEditor()
{
    return new VortelinAudioProcessorEditor (*this);
}

bool VortelinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
int VortelinAudioProcessor::getNumPrograms()                 { return numFactoryPresets; }
int VortelinAudioProcessor::getCurrentProgram()              { return currentPreset; }
void VortelinAudioProcessor::setCurrentProgram (int index)   { applyPreset (index); }
void VortelinAudioProcessor::changeProgramName (int, const juce::String&) {}

const juce::String VortelinAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return {};

    return factoryPresets[(size_t) index].name;
}

void VortelinAudioProcessor::setParameterNormalised (const juce::String& parameterId, float normalisedValue)
{
    if (auto* parameter = parameters.getParameter (parameterId))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }
}

void VortelinAudioProcessor::setParameterPlain (const juce::String& parameterId, float plainValue)
{
    if (auto* parameter = parameters.getParameter (parameterId))
        setParameterNormalised (parameterId, parameter->convertTo0to1 (plainValue));
}

//==============================================================================
void VortelinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (! state.isValid())
        return;

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VortelinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml != nullptr && xml->hasTagName (parameters.state.getType()))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

//==============================================================================
void VortelinAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;

    const auto longLength = (size_t) longLengthFor (sampleRate);

    for (auto* stage : { &breadOneStage, &breadTwoStage })
    {
        stage->delayLeft.assign (longLength);
        stage->delayRight.assign (longLength);
    }

    for (auto* state : { &fillingState, &breadOneFillingState, &breadTwoFillingState })
    {
        state->bufferLeft.assign (longLength);
        state->bufferRight.assign (longLength);
    }

    const auto shortLength = shortLengthFor (sampleRate);

    for (auto* state : { &fillingState, &breadOneFillingState, &breadTwoFillingState })
    {
        juce::dsp::ProcessSpec spec;
        spec.sampleRate = sampleRate;
        spec.maximumBlockSize = (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock);
        spec.numChannels = 2;
        state->reverb.prepare (spec);
        state->sampleRate = sampleRate;
        state->resonatorLeft.assign (shortLength);
        state->resonatorRight.assign (shortLength);
        state->oscPhase = 0.0;
        state->resonatorIndex = 0;
        state->lowpassState[0] = state->lowpassState[1] = 0.0f;
    }

    snapshotValid = false;
    changePending = false;
    typeFade = 1.0f;
    limiterRelease = (float) std::exp (-1.0 / (0.15 * sampleRate));
    limiterGain = 1.0f;

    const auto startSmoother = [sampleRate] (juce::SmoothedValue<float>& smoother, double rampSeconds, float value)
    {
        smoother.reset (sampleRate, rampSeconds);
        smoother.setCurrentAndTargetValue (value);
    };

    startSmoother (toastSmoothed, 0.06, parameterValues[toastIndex]->load());
    startSmoother (biteSmoothed, 0.06, parameterValues[biteIndex]->load());
    startSmoother (outputGainSmoothed, 0.03, juce::Decibels::decibelsToGain (parameterValues[outputIndex]->load()));

    dryBuffer.setSize (getTotalNumOutputChannels(), juce::jmax (1, maximumExpectedSamplesPerBlock));

    resetDsp();
}

void VortelinAudioProcessor::resetDsp()
{
    for (auto* stage : { &breadOneStage, &breadTwoStage })
    {
        stage->lowpassLeft = stage->lowpassRight = 0.0f;
        stage->driveLeft = stage->driveRight = 0.0f;
        stage->writeIndex = 0;
        stage->lfoPhase = 0.0;
        stage->delayLeft.clear();
        stage->delayRight.clear();
    }

    for (auto* state : { &fillingState, &breadOneFillingState, &breadTwoFillingState })
    {
        state->writeIndex = 0;
        state->heldLeft = state->heldRight = 0.0f;
        state->holdCounterLeft = state->holdCounterRight = 0;
        state->smearLeft = state->smearRight = 0.0f;
        state->lfoPhase = 0.0;
        state->bufferLeft.clear();
        state->bufferRight.clear();
        state->reverb.reset();
        state->oscPhase = 0.0;
        state->resonatorIndex = 0;
        state->lowpassState[0] = state->lowpassState[1] = 0.0f;
        state->resonatorLeft.clear();
        state->resonatorRight.clear();
        state->lastType = -1;
    }

    for (auto* peak : { &inputPeakLeft, &inputPeakRight, &outputPeakLeft, &outputPeakRight })
        peak->store (0.0f);
}

void VortelinAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VortelinAudioProcessor();
}
