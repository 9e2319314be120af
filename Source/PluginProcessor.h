#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

#include "ClearableLine.h"
#include "MeterPeaks.h"
#include "Parameters.h"
#include "state/FactoryPresets.h"
#include "state/ParameterEdits.h"

class VortelinAudioProcessor : public juce::AudioProcessor
{
public:
    /** Memory of one filling engine: the long lines, lo-fi, smear, reverb and oscillator state. */
    struct FillingState
    {
        ClearableLine bufferLeft, bufferRight;
        juce::int32 writeIndex = 0;
        float heldLeft = 0.0f, heldRight = 0.0f;
        juce::int32 holdCounterLeft = 0, holdCounterRight = 0;
        float smearLeft = 0.0f, smearRight = 0.0f;
        juce::uint32 randomState = 0x051F15E5;
        double lfoPhase = 0.0;
        juce::dsp::Reverb reverb;
        bool reverbHasRun = false; // the reverb may hold audio: it has processed since its last reset
        double sampleRate = 44100.0;
        double oscPhase = 0.0;
        size_t resonatorIndex = 0;
        ClearableLine resonatorLeft, resonatorRight;
        float lowpassState[2] {};
        juce::int32 lastType = -1;
    };

    /** Memory of one bread stage running filter, drive, chorus or echo. */
    struct OuterStage
    {
        ClearableLine delayLeft, delayRight;
        float lowpassLeft = 0.0f, lowpassRight = 0.0f;
        float driveLeft = 0.0f, driveRight = 0.0f;
        juce::int32 writeIndex = 0;
        double lfoPhase = 0.0;
    };

    /** About four seconds of audio, never fewer than 4096 samples. */
    static int longLengthFor (double sampleRate) noexcept;
    /** A tenth of a second plus a little headroom: room for the resonator's longest period. */
    static size_t shortLengthFor (double sampleRate) noexcept;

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

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept   { return parameters; }
    MeterPeaks& getMeterPeaks() noexcept                              { return meterPeaks; }
    /** The dice's recipes; it lives as long as the processor, so a reopened editor carries on. */
    RecipeRandomiser& getRandomiser() noexcept                        { return randomiser; }
    /** Silences every line, filter and reverb memory and the four meter peaks. */
    void resetDsp();
    void processFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                         float c1, float c2, float c3, float c4);
    void processOuterStage (juce::AudioBuffer<float>& buffer, OuterStage& stage, int type,
                            float p1, float p2, float p3);

    /** The sample rates processed; at any other rate the audio passes through untouched. */
    static constexpr double lowestSampleRate = 8000.0, highestSampleRate = 768000.0;
    static bool isSupportedSampleRate (double sampleRate) noexcept;

    FillingState fillingState;
    FillingState breadOneFillingState;
    FillingState breadTwoFillingState;
    double currentSampleRate = 44100.0;
    OuterStage breadOneStage;
    OuterStage breadTwoStage;
    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float> biteSmoothed;
    juce::SmoothedValue<float> outputGainSmoothed;
    juce::SmoothedValue<float> toastSmoothed;
    float limiterRelease = 0.999f;
    float limiterGain = 1.0f;
    float parameterSnapshot[numParameters] {};
    bool snapshotValid = false;
    bool changePending = false;
    float typeFade = 1.0f;

private:
    juce::AudioProcessorValueTreeState parameters;
    std::atomic<int> currentPreset { 0 };
    MeterPeaks meterPeaks;
    RecipeRandomiser randomiser;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void processReverbFilling (juce::AudioBuffer<float>& buffer, FillingState& state,
                               float c1, float c2, float c3, float c4);
    void processLongLineFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                                 float c1, float c2, float c3, float c4);
    void processOscillatorFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                                   float c1, float c2, float c3, float c4);

    static void clearReverb (FillingState& state) noexcept;

    using ParameterValues = std::array<float, numParameters>;
    using BreadControls = std::array<float, 3>;

    /** One piece of a host block, no longer than prepared for. */
    void processPiece (juce::AudioBuffer<float>& buffer);
    static void raisePeaks (const juce::AudioBuffer<float>& buffer, std::atomic<float>& left, std::atomic<float>& right);
    ParameterValues readParameters() const noexcept;
    bool isLargeChange (const ParameterValues& current) const noexcept;
    void updateSnapshot (const ParameterValues& current);
    void runChain (juce::AudioBuffer<float>& buffer);
    /** Bread 2's controls: Bread 1's in link mode, mirrored in mirror mode, its own in free mode. */
    BreadControls breadTwoControls (const BreadControls& breadOne) const noexcept;
    void runBread (juce::AudioBuffer<float>& buffer, OuterStage& stage, FillingState& state,
                   int type, const BreadControls& controls);
    void updateSmootherTargets();
    /** Returns false when it had to replace a non-finite sample. */
    bool mixToastBiteAndLimit (juce::AudioBuffer<float>& buffer, int numChannels);
    static void zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer) noexcept;

    // The parameters' atomic plain values, looked up once so each block reads them without a search.
    std::array<std::atomic<float>*, numParameters> parameterValues {};
    // What the audio thread uses in place of a value that is not a number.
    ParameterValues defaultValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinAudioProcessor)
};
