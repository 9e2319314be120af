#include "PluginProcessor.h"
#include "gui/PluginEditor.h"
#include "state/ParameterEdits.h"
#include "state/StateReading.h"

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
    {
        parameterValues[i] = parameters.getRawParameterValue (parameterIds[i]);
        auto* parameter = parameters.getParameter (parameterIds[i]);
        defaultValues[i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    applyPreset (0);
}

VortelinAudioProcessor::~VortelinAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout VortelinAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::breadType, 1 }, "Bread type", breadTypeNames(), 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::breadMode, 1 }, "Bread mode", breadModeNames(), 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::fillingType, 1 }, "Filling type", fillingTypeNames(), 0));

    for (auto* id : knobParameterIds)
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f),
                                                                 0.5f));

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::output, 1 }, "Output",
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

void VortelinAudioProcessor::applyPreset (int index)
{
    if (applyFactoryPreset (parameters, index))
        currentPreset = index;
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
    const auto tree = StateReading::fromStateBlock (data, sizeInBytes, parameters.state.getType());

    if (tree.isValid())
        restoreParameterTree (parameters, tree);
}

//==============================================================================
bool VortelinAudioProcessor::isSupportedSampleRate (double sampleRate) noexcept
{
    return sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
}

void VortelinAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (! isSupportedSampleRate (sampleRate))
    {
        // Unprepared: every block passes through untouched.
        dryBuffer.setSize (0, 0);
        return;
    }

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

    const auto values = readParameters();
    startSmoother (toastSmoothed, 0.06, values[toastIndex]);
    startSmoother (biteSmoothed, 0.06, values[biteIndex]);
    startSmoother (outputGainSmoothed, 0.03, juce::Decibels::decibelsToGain (values[outputIndex]));

    dryBuffer.setSize (getTotalNumOutputChannels(), juce::jmax (1, maximumExpectedSamplesPerBlock));

    resetDsp();

    // JUCE's LV2 client passes a value to the host only when it changes after the plug-in was made,
    // and the first recipe is applied before then; without this the host's controls would show the
    // parameters' defaults while the first recipe plays. (A VST3 host asks for the values itself.)
    if (wrapperType == wrapperType_LV2)
        for (auto* parameter : getParameters())
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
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
        clearReverb (*state);
        state->oscPhase = 0.0;
        state->resonatorIndex = 0;
        state->lowpassState[0] = state->lowpassState[1] = 0.0f;
        state->resonatorLeft.clear();
        state->resonatorRight.clear();
        state->lastType = -1;
    }

    meterPeaks.clear();
}

void VortelinAudioProcessor::clearReverb (FillingState& state) noexcept
{
    // Clearing the reverb zero-fills its buffers, the one part of a reset that grows with the
    // sample rate. A reverb that has not run since its last reset is silent already.
    if (state.reverbHasRun)
        state.reverb.reset();

    state.reverbHasRun = false;
}

//==============================================================================
void VortelinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0 || dryBuffer.getNumSamples() == 0)
        return;

    zeroNonFiniteSamples (buffer);

    // A host block longer than prepared for is processed in pieces of the prepared length.
    const auto pieceLength = dryBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        // Refers to the host's memory; with fewer than 32 channels JUCE keeps the channel
        // pointers inside the buffer object, so nothing is allocated.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, juce::jmin (pieceLength, numSamples - start));
        processPiece (piece);
    }
}

void VortelinAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
        buffer.clear (channel, 0, numSamples);

    raisePeaks (buffer, meterPeaks.inputLeft, meterPeaks.inputRight);

    const auto numChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    updateSnapshot (readParameters());
    runChain (buffer);
    updateSmootherTargets();

    // Whatever made a stage's output non-finite may live on in its memory: clear it all.
    if (! mixToastBiteAndLimit (buffer, numChannels))
        changePending = true;

    raisePeaks (buffer, meterPeaks.outputLeft, meterPeaks.outputRight);
}

void VortelinAudioProcessor::zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept
{
    // One NaN or infinity from upstream would otherwise live on in every line and filter.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

void VortelinAudioProcessor::raisePeaks (const juce::AudioBuffer<float>& buffer,
                                         std::atomic<float>& left, std::atomic<float>& right)
{
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() > 0)
        MeterPeaks::raise (left, buffer.getMagnitude (0, 0, numSamples));

    if (buffer.getNumChannels() > 1)
        MeterPeaks::raise (right, buffer.getMagnitude (1, 0, numSamples));
}

VortelinAudioProcessor::ParameterValues VortelinAudioProcessor::readParameters() const noexcept
{
    ParameterValues values;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto value = parameterValues[i]->load();
        values[i] = std::isfinite (value) ? value : defaultValues[i];
    }

    return values;
}

bool VortelinAudioProcessor::isLargeChange (const ParameterValues& current) const noexcept
{
    // The choices move in whole steps, so any change of them counts; knobs may glide a little
    // between blocks without a restart. output is left to its smoother.
    constexpr float choiceThreshold = 0.1f;
    constexpr float knobThreshold = 0.12f;

    for (int i = 0; i < outputIndex; ++i)
    {
        const auto threshold = i <= fillingTypeIndex ? choiceThreshold : knobThreshold;

        if (std::abs (current[(size_t) i] - parameterSnapshot[i]) > threshold)
            return true;
    }

    return false;
}

void VortelinAudioProcessor::updateSnapshot (const ParameterValues& current)
{
    const auto takeOver = [this, &current] { std::copy (current.begin(), current.end(), parameterSnapshot); };

    if (! snapshotValid)
    {
        takeOver();
        snapshotValid = true;
    }

    if (isLargeChange (current))
        changePending = true;

    if (! changePending)
    {
        takeOver();
    }
    else if (typeFade <= 0.0f)
    {
        // The processed signal has faded out: start the new settings from silence.
        resetDsp();
        takeOver();
        changePending = false;
    }

    parameterSnapshot[outputIndex] = current[outputIndex];
}

void VortelinAudioProcessor::runChain (juce::AudioBuffer<float>& buffer)
{
    const auto breadType = juce::roundToInt (parameterSnapshot[breadTypeIndex]);
    const auto fillingType = juce::roundToInt (parameterSnapshot[fillingTypeIndex]);
    const BreadControls breadOneControls { parameterSnapshot[left1Index], parameterSnapshot[left2Index], parameterSnapshot[left3Index] };

    runBread (buffer, breadOneStage, breadOneFillingState, breadType, breadOneControls);
    processFilling (buffer, fillingState, fillingType,
                    parameterSnapshot[fill1Index], parameterSnapshot[fill2Index],
                    parameterSnapshot[fill3Index], parameterSnapshot[fill4Index]);
    runBread (buffer, breadTwoStage, breadTwoFillingState, breadType, breadTwoControls (breadOneControls));
}

VortelinAudioProcessor::BreadControls VortelinAudioProcessor::breadTwoControls (const BreadControls& breadOne) const noexcept
{
    switch (juce::roundToInt (parameterSnapshot[breadModeIndex]))
    {
        case 0:  return breadOne;
        case 1:  return { 1.0f - breadOne[0], 1.0f - breadOne[1], breadOne[2] };
        default: return { parameterSnapshot[right1Index], parameterSnapshot[right2Index], parameterSnapshot[right3Index] };
    }
}

void VortelinAudioProcessor::runBread (juce::AudioBuffer<float>& buffer, OuterStage& stage, FillingState& state,
                                       int type, const BreadControls& controls)
{
    constexpr int firstFillingBread = 4;

    // A bread of a filling's type is that filling with its third control at the middle.
    if (type >= firstFillingBread)
        processFilling (buffer, state, type - firstFillingBread, controls[0], controls[1], 0.5f, controls[2]);
    else
        processOuterStage (buffer, stage, type, controls[0], controls[1], controls[2]);
}

void VortelinAudioProcessor::updateSmootherTargets()
{
    toastSmoothed.setTargetValue (parameterSnapshot[toastIndex]);
    biteSmoothed.setTargetValue (parameterSnapshot[biteIndex]);
    outputGainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (parameterSnapshot[outputIndex]));
}

bool VortelinAudioProcessor::mixToastBiteAndLimit (juce::AudioBuffer<float>& buffer, int numChannels)
{
    constexpr float limiterCeiling = 0.89125097f; // -1 dBFS

    const auto fadeInStep = (float) (1.0 / (0.12 * currentSampleRate));
    const auto fadeOutStep = (float) (1.0 / (0.015 * currentSampleRate));

    float* const* wet = buffer.getArrayOfWritePointers();
    const float* const* dry = dryBuffer.getArrayOfReadPointers();
    auto allFinite = true;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        typeFade = changePending ? juce::jmax (0.0f, typeFade - fadeOutStep)
                                 : juce::jmin (1.0f, typeFade + fadeInStep);

        const auto mix = biteSmoothed.getNextValue() * typeFade;
        const auto drive = 1.0f + 4.5f * toastSmoothed.getNextValue();
        const auto gain = outputGainSmoothed.getNextValue();

        auto peak = 0.0f;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto y = mix * std::tanh (drive * wet[channel][i]) / drive + (1.0f - mix) * dry[channel][i];
            // Checked after the gain: a finite but huge sample may overflow there.
            const auto scaled = y * gain;
            const auto finite = std::isfinite (scaled);
            allFinite = allFinite && finite;
            wet[channel][i] = finite ? scaled : 0.0f;
            peak = juce::jmax (peak, std::abs (wet[channel][i]));
        }

        const auto target = peak > limiterCeiling ? limiterCeiling / peak : 1.0f;
        limiterGain = limiterGain > target ? target : target + (limiterGain - target) * limiterRelease;

        for (int channel = 0; channel < numChannels; ++channel)
            wet[channel][i] *= limiterGain;
    }

    return allFinite;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VortelinAudioProcessor();
}
