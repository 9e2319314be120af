#pragma once

#include "Arithmetic.h"
#include "ClearableLine.h"
#include "StageControls.h"
#include "../Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** What a bread stage derives from its three controls for a block. */
struct BreadSettings
{
    BreadSettings (const BreadControls& controls, double sampleRate) noexcept
        : shape (controls.second),
          amount (controls.amount),
          driveGain (1.0f + 18.0f * controls.first),                      // 1 to 19
          inverseDriveGain (1.0f / driveGain),
          bias ((controls.second - 0.5f) * 0.12f),                        // -0.06 to 0.06
          driveOffset { PlainArithmetic::tanh (driveGain * bias), FastArithmetic::tanh (driveGain * bias) },
          driveSmoothing (0.02f + 0.45f * controls.second),               // 0.02 to 0.47 per sample
          lowpassPole (std::exp (-juce::MathConstants<float>::twoPi
                                 * 70.0f * std::pow (220.0f, controls.first)   // about 70 Hz to 15.4 kHz
                                 / (float) sampleRate)),
          chorusDepth (controls.second),
          echoDelay ((0.025f + 0.72f * (controls.first * controls.first)) * (float) sampleRate),  // 25 to 745 ms
          echoFeedback (0.82f * controls.second),                         // 0 to 0.82
          sampleRateFloat ((float) sampleRate),
          lfoIncrement ((0.04 + 2.5 * (double) controls.first) / sampleRate)  // 0.04 to 2.54 Hz
    {
    }

    float shape, amount;
    float driveGain, inverseDriveGain, bias;
    PerArithmetic driveOffset;   // the shaped bias alone, taken away so that silence stays silent
    float driveSmoothing;
    float lowpassPole;
    float chorusDepth;
    float echoDelay, echoFeedback;
    float sampleRateFloat;
    double lfoIncrement;
};

/**
    One bread of type filter, drive, chorus or echo, on the first two channels of a block.

    The stage keeps one set of memories for all four types; the chain clears them whenever the
    type changes.
*/
class BreadStage
{
public:
    /** Everything the stage remembers between samples. */
    struct Memory
    {
        ClearableLine delayLeft, delayRight;
        float lowpassLeft = 0.0f, lowpassRight = 0.0f;
        float driveLeft = 0.0f, driveRight = 0.0f;
        juce::int32 writeIndex = 0;
        double lfoPhase = 0.0;
    };

    /** Sizes the delay lines for the sample rate; may allocate. */
    void prepare (double sampleRate);
    /** Silences every memory in constant time. */
    void reset() noexcept;
    /** Runs type (filter to echo) in place. An unprepared stage leaves the block alone. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, BreadType type, const BreadControls& controls) noexcept;

    const Memory& getMemory() const noexcept   { return memory; }

private:
    /** The block's settings: worked out again only when a control has changed since the last
        block, which spares small blocks their powers and exponentials. */
    const BreadSettings& settingsFor (const BreadControls& controls) noexcept;

    Memory memory;
    double sampleRate = 44100.0;
    BreadSettings cachedSettings { {}, sampleRate };
    BreadControls cachedControls;
    bool cachedValid = false;
    bool runsWideLoops = false;   // the fast filter's and drive's vector loops in AVX2 registers
};
