#include "BreadStage.h"
#include "LineLengths.h"
#include "StageMix.h"

namespace
{
    /** What a bread stage derives from its three controls, once per block. */
    template <typename Arithmetic>
    struct BreadStageValues
    {
        BreadStageValues (const BreadControls& controls, double sampleRate) noexcept
            : shape (controls.second),
              amount (controls.amount),
              driveGain (1.0f + 18.0f * controls.first),                      // 1 to 19
              bias ((controls.second - 0.5f) * 0.12f),                        // -0.06 to 0.06
              driveOffset (Arithmetic::tanh (driveGain * bias)),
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
        float driveGain, bias, driveOffset, driveSmoothing;
        float lowpassPole;
        float chorusDepth;
        float echoDelay, echoFeedback;
        float sampleRateFloat;
        double lfoIncrement;
    };

    /** One channel's memories in a bread stage. */
    struct BreadChannel
    {
        float& lowpass;
        float& drive;
        ClearableLine& line;
    };

    /** The wet sample of one channel; a delay line is read before this sample is written into it. */
    template <typename Arithmetic>
    float breadStageWet (BreadType type, float x, BreadChannel channel, const BreadStageValues<Arithmetic>& values,
                         int writeIndex, float readPosition) noexcept
    {
        switch (type)
        {
            case BreadType::filter:
                channel.lowpass += (x - channel.lowpass) * (1.0f - values.lowpassPole);
                return channel.lowpass + values.shape * (x - 2.0f * channel.lowpass);

            case BreadType::drive:
            {
                // Removing the offset keeps silence silent whatever the bias.
                const auto shaped = (Arithmetic::tanh (values.driveGain * (x + values.bias)) - values.driveOffset) / values.driveGain;
                channel.drive += (shaped - channel.drive) * values.driveSmoothing;
                return channel.drive;
            }

            case BreadType::chorus:
            {
                const auto delayed = readInterpolated (channel.line, readPosition);
                channel.line.write ((size_t) writeIndex, x);
                return delayed;
            }

            case BreadType::echo:
            {
                const auto delayed = readInterpolated (channel.line, readPosition);
                channel.line.write ((size_t) writeIndex, x + values.echoFeedback * delayed);
                return delayed;
            }

            case BreadType::granular: case BreadType::reverb: case BreadType::delay: case BreadType::lofi:
            case BreadType::smear: case BreadType::ringMod: case BreadType::wavefold: case BreadType::resonator:
            case BreadType::orbit:
                break; // breads of the filling types run on a filling engine
        }

        jassertfalse;
        return x;
    }

    /** The chorus's delay in samples: 6 ms at depth 0; 23 to 33 ms at depth 1. */
    template <typename Arithmetic>
    float chorusDelay (const BreadStageValues<Arithmetic>& values, float lfo) noexcept
    {
        return (6.0f + 22.0f * values.chorusDepth + 5.0f * values.chorusDepth * lfo) * values.sampleRateFloat / 1000.0f;
    }
}

void BreadStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto length = (size_t) longLineLength (sampleRate);
    memory.delayLeft.assign (length);
    memory.delayRight.assign (length);
    reset();
}

void BreadStage::reset() noexcept
{
    memory.lowpassLeft = memory.lowpassRight = 0.0f;
    memory.driveLeft = memory.driveRight = 0.0f;
    memory.writeIndex = 0;
    memory.lfoPhase = 0.0;
    memory.delayLeft.clear();
    memory.delayRight.clear();
}

template <typename Arithmetic>
void BreadStage::process (juce::AudioBuffer<float>& buffer, BreadType type, const BreadControls& controls) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (memory.delayLeft.empty() || numSamples == 0)
        return;

    const auto length = (juce::int32) memory.delayLeft.size();
    const BreadStageValues<Arithmetic> values (controls, sampleRate);
    typename Arithmetic::Sine lfo;
    lfo.start (memory.lfoPhase, values.lfoIncrement);

    // With no channels the loop still runs, so the stage keeps time with the host.
    const auto numChannels = numStageChannels (buffer.getNumChannels());
    float* const* channelData = buffer.getArrayOfWritePointers();

    const BreadChannel channels[] { { memory.lowpassLeft, memory.driveLeft, memory.delayLeft },
                                    { memory.lowpassRight, memory.driveRight, memory.delayRight } };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto w = memory.writeIndex;
        const auto readPosition = (float) w - (type == BreadType::chorus ? chorusDelay (values, (float) lfo.next (memory.lfoPhase))
                                                                         : values.echoDelay);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channelData[channel][i];
            const auto x = sample;
            const auto wet = breadStageWet<Arithmetic> (type, x, channels[channel], values, w, readPosition);
            sample = mixStageOutput (x, wet, values.amount);
        }

        memory.writeIndex = w + 1 < length ? w + 1 : 0;
        memory.lfoPhase += values.lfoIncrement;

        if (memory.lfoPhase >= 1.0)
            memory.lfoPhase -= 1.0;
    }
}

template void BreadStage::process<PlainArithmetic> (juce::AudioBuffer<float>&, BreadType, const BreadControls&) noexcept;
template void BreadStage::process<FastArithmetic> (juce::AudioBuffer<float>&, BreadType, const BreadControls&) noexcept;
