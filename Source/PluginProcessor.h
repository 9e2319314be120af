#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "dsp/AudioEngine.h"
#include "MeterPeaks.h"
#include "Parameters.h"
#include "state/EditHistory.h"
#include "state/FactoryPresets.h"
#include "state/ParameterEdits.h"
#include "state/RecipeLibrary.h"

/** What a host talks to: the buses, the sixteen parameters, the sixteen recipes as programs, the
    saved state, the meter peaks, and one audio engine that does the processing. */
class VortelinAudioProcessor : public juce::AudioProcessor
{
public:
    VortelinAudioProcessor();
    ~VortelinAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Writes recipe `index` into the parameters, one change gesture per parameter, and makes it
        the current program. */
    void applyPreset (int index);
    /** Silences every line, filter and reverb memory and the four meter peaks. */
    void resetDsp();

    /** The sample rates processed; at any other rate the audio passes through untouched. */
    static constexpr double lowestSampleRate = 8000.0, highestSampleRate = 768000.0;
    static bool isSupportedSampleRate (double sampleRate) noexcept;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept   { return parameters; }
    MeterPeaks& getMeterPeaks() noexcept                              { return meterPeaks; }
    /** The dice's recipes; it lives as long as the processor, so a reopened editor carries on. */
    RecipeRandomiser& getRandomiser() noexcept                        { return randomiser; }
    /** The user's edits to undo and redo; like the dice, it outlives any one window. */
    EditHistory& getEditHistory() noexcept                            { return editHistory; }
    /** The recipe files of the user's recipe folder. */
    RecipeLibrary& getRecipeLibrary() noexcept                        { return recipeLibrary; }
    /** The engine, for inspection: what it runs on and what it remembers. */
    const AudioEngine& getEngine() const noexcept                     { return engine; }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Tells the listeners, the format's client among them, every parameter's value. */
    void announceParameterValues();

    /** Makes a restored state's program the current one without applying its recipe, and tells
        the host. */
    void restoreCurrentProgram (int index);

    /** One piece of a host block, no longer than prepared for. */
    void processPiece (juce::AudioBuffer<float>& buffer);
    static void raisePeaks (const juce::AudioBuffer<float>& buffer, std::atomic<float>& left, std::atomic<float>& right);
    static void zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept;
    AudioEngine::ParameterValues readParameters() const noexcept;

    juce::AudioProcessorValueTreeState parameters;
    std::atomic<int> currentPreset { 0 };
    std::atomic<bool> programWrittenOffMessageThread { false }, restoredValuesToAnnounce { false };
    MeterPeaks meterPeaks;
    RecipeRandomiser randomiser;
    EditHistory editHistory { parameters };
    RecipeLibrary recipeLibrary;
    AudioEngine engine;

    // The parameters' atomic plain values, looked up once so each block reads them without a search.
    std::array<std::atomic<float>*, numParameters> parameterValues {};
    // What the audio thread uses in place of a value that is not a number.
    AudioEngine::ParameterValues defaultValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinAudioProcessor)
};
