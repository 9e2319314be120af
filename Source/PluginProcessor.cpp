#include "PluginProcessor.h"
#include "dsp/PeakMagnitude.h"
#include "dsp/StageMix.h"
#include "gui/PluginEditor.h"
#include "state/ParameterEdits.h"
#include "state/StateReading.h"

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
void VortelinAudioProcessor::changeProgramName (int, const juce::String&) {}

const juce::String VortelinAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return {};

    return factoryPresets[(size_t) index].name;
}

void VortelinAudioProcessor::setCurrentProgram (int index)
{
    // Hosts select the program they remember again around restoring a state, and the current one
    // applied again would undo the restored tweaks. JUCE's VST3 client skips it itself; its LV2
    // client passes every preset on.
    if (index == currentPreset)
        return;

    // Written on a host's own thread, the recipe's values reach a VST3 host only with the next
    // block, by then perhaps after a state the host restored (see setStateInformation).
    if (! juce::MessageManager::existsAndIsCurrentThread())
        programWrittenOffMessageThread = true;

    applyPreset (index);
}

void VortelinAudioProcessor::applyPreset (int index)
{
    if (applyFactoryPreset (parameters, index))
        currentPreset = index;
}

//==============================================================================
void VortelinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    if (! state.isValid())
        return;

    // On the copy: the parameters' own tree, and so every recipe file, stays without it.
    state.setProperty (StateReading::programAttribute, getCurrentProgram(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VortelinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto tree = StateReading::fromStateBlock (data, sizeInBytes, parameters.state.getType());

    if (! tree.isValid())
        return;

    const auto program = StateReading::programOf (tree, numFactoryPresets);
    restoreParameterTree (parameters, tree);

    if (program.has_value())
        restoreCurrentProgram (*program);

    // JUCE's VST3 client passes on no change made during a restore, but still holds the values of
    // a program chosen just before it on the host's thread, and would hand those to the host with
    // the next block: the next block hands it the restored ones instead.
    if (programWrittenOffMessageThread.exchange (false))
        restoredValuesToAnnounce = true;
}

void VortelinAudioProcessor::restoreCurrentProgram (int index)
{
    // The number only: the restored values are the user's own and stay. The host's program
    // parameter follows, so a host that selects the same program next changes nothing.
    currentPreset = index;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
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
        engine.unprepare();
        return;
    }

    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels(), readParameters());
    meterPeaks.clear();

    // JUCE's LV2 client passes a value to the host only when it changes after the plug-in was made,
    // and the first recipe is applied before then; without this the host's controls would show the
    // parameters' defaults while the first recipe plays. (A VST3 host asks for the values itself.)
    if (wrapperType == wrapperType_LV2)
        announceParameterValues();
}

void VortelinAudioProcessor::announceParameterValues()
{
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void VortelinAudioProcessor::resetDsp()
{
    engine.resetDsp();
    meterPeaks.clear();
}

//==============================================================================
void VortelinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Once after such a restore, as host automation reaches JUCE's clients: through the same
    // listeners, on this thread.
    if (restoredValuesToAnnounce.load (std::memory_order_relaxed) && restoredValuesToAnnounce.exchange (false))
        announceParameterValues();

    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0 || ! engine.isPrepared())
        return;

    zeroNonFiniteSamples (buffer);

    // A host block longer than prepared for is processed in pieces of the prepared length.
    const auto pieceLength = engine.getMaximumBlockSize();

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

    // A block that clears the engine loses its input peaks with the rest.
    if (engine.process (buffer, readParameters()))
        meterPeaks.clear();

    raisePeaks (buffer, meterPeaks.outputLeft, meterPeaks.outputRight);
}

void VortelinAudioProcessor::zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept
{
    // One NaN or infinity from upstream would otherwise live on in every line and filter.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = finiteOrZero (samples[i]);
    }
}

void VortelinAudioProcessor::raisePeaks (const juce::AudioBuffer<float>& buffer,
                                         std::atomic<float>& left, std::atomic<float>& right)
{
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() > 0)
        MeterPeaks::raise (left, peakMagnitude (buffer.getReadPointer (0), numSamples));

    if (buffer.getNumChannels() > 1)
        MeterPeaks::raise (right, peakMagnitude (buffer.getReadPointer (1), numSamples));
}

AudioEngine::ParameterValues VortelinAudioProcessor::readParameters() const noexcept
{
    AudioEngine::ParameterValues values;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto value = parameterValues[i]->load();
        values[i] = std::isfinite (value) ? value : defaultValues[i];
    }

    return values;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VortelinAudioProcessor();
}
