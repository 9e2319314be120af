#pragma once

#include "Arithmetic.h"
#include "ClearableLine.h"
#include "StageControls.h"
#include "../Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The values an oscillator filling holds for a whole block. */
struct OscillatorSettings
{
    OscillatorSettings (FillingType type, const FillingControls& controls, double sampleRate) noexcept
        : phaseIncrement (oscillatorFrequency (type, controls.first) / sampleRate),
          rightPhaseOffset (0.5 * controls.third),                                                   // 0 to half a cycle
          shape (controls.second),
          depth (controls.second),
          foldGain (1.0f + 15.0f * controls.first),                                                  // 1 to 16
          foldBias (1.5f * (controls.second - 0.5f)),                                                // -0.75 to 0.75
          foldOffset { PlainArithmetic::triangleFold (foldBias), FastArithmetic::triangleFold (foldBias) },
          toneCoefficient (onePoleCoefficient (180.0 * std::pow (80.0, (double) controls.third),     // 180 Hz to 14.4 kHz
                                               sampleRate)),
          resonatorPeriod (sampleRate / (45.0 * std::pow (40.0, (double) controls.first))),          // 45 Hz to 1.8 kHz
          resonatorFeedback (0.96f * controls.second),                                               // 0 to 0.96
          dampingCoefficient (onePoleCoefficient (300.0 * std::pow (40.0, 1.0 - controls.third),     // 12 kHz to 300 Hz
                                                  sampleRate))
    {
    }

    /** Ring mod's carrier spans 12 Hz to 1200 Hz; the other types run a slow LFO of 0.05 Hz to 16 Hz. */
    static double oscillatorFrequency (FillingType type, float first) noexcept
    {
        return type == FillingType::ringMod ? 12.0 * std::pow (100.0, (double) first)
                                            : 0.05 * std::pow (320.0, (double) first);
    }

    static float onePoleCoefficient (double cutoffHz, double sampleRate) noexcept
    {
        return (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * cutoffHz / sampleRate));
    }

    double phaseIncrement;
    double rightPhaseOffset;
    float shape, depth;
    float foldGain, foldBias;
    PerArithmetic foldOffset;   // the fold of the bias alone, taken away so that silence folds to exactly 0
    float toneCoefficient;
    double resonatorPeriod;
    float resonatorFeedback, dampingCoefficient;
};

/** Ring mod, wavefold, resonator and orbit: one per-sample loop around a shared oscillator phase
    and a pair of short resonator lines. Each type starts from silence when it takes them over. */
class OscillatorFilling
{
public:
    /** Everything the family remembers between samples; index 0 serves channel 0. */
    struct Memory
    {
        double oscPhase = 0.0;
        size_t resonatorIndex = 0;
        ClearableLine resonatorLeft, resonatorRight;
        float lowpassState[2] {};
        /** The type that last ran, or -1 when another family ran since: the next type starts clean. */
        juce::int32 lastType = -1;
    };

    /** Sizes the resonator lines for the sample rate; may allocate. */
    void prepare (double sampleRate);
    /** Silences every memory in constant time. */
    void reset() noexcept;
    /** Another family has run: whichever oscillator type runs next starts from silence. */
    void handOver() noexcept   { memory.lastType = -1; }
    /** Runs type (ring mod, wavefold, resonator or orbit) in place. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept;

    const Memory& getMemory() const noexcept   { return memory; }

private:
    void clearSharedMemory() noexcept;
    /** The block's settings: worked out again only when the type or a control has changed since
        the last block, which spares small blocks their powers and exponentials. */
    const OscillatorSettings& settingsFor (FillingType type, const FillingControls& controls) noexcept;

    Memory memory;
    double sampleRate = 44100.0;
    OscillatorSettings cachedSettings { FillingType::ringMod, {}, sampleRate };
    FillingType cachedType = FillingType::ringMod;
    FillingControls cachedControls;
    bool cachedValid = false;
    bool runsWideLoops = false;   // ring mod's and orbit's vector loops in AVX2 registers
};
