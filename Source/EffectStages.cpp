/*
 * Runs the sound stages of one block. A bread stage (filter, drive, chorus or echo) works on up to
 * two channels. It derives its coefficients once per block into OuterStageValues, then walks the
 * samples, advancing a shared write index and LFO phase and crossfading each channel's wet sample
 * with the dry one by the amount control. processFilling passes the filling to the reverb,
 * long-line or oscillator code by type number, and resets the state that types 5 to 8 share
 * whenever the type changes.
 */
#include "PluginProcessor.h"

namespace
{
    // Enumerator values 0 to 3 are the type numbers that processOuterStage and outerStageWet
    // receive as int.
    enum OuterStageType { filterStage, driveStage, chorusStage, echoStage };

    /** What a bread stage derives from its three controls, once per block. */
    struct OuterStageValues
    {
        // The controls are taken as 0..1. For example, driveGain runs from 1 to 19, and the
        // low-pass cutoff 70 * 220^p1 runs from 70 Hz to 15400 Hz. At 48 kHz, p1 = 0.5 gives an
        // echo of (0.025 + 0.72 * 0.25) * 48000 = 9840 samples.
        OuterStageValues (float p1, float p2, float p3, double sampleRate) noexcept
            : shape (p2),
              amount (p3),
              driveGain (1.0f + 18.0f * p1),
              bias ((p2 - 0.5f) * 0.12f),
              driveOffset (std::tanh (driveGain * bias)),
              driveSmoothing (0.02f + 0.45f * p2),
              lowpassPole (std::exp (-juce::MathConstants<float>::twoPi * 70.0f * std::pow (220.0f, p1) / (float) sampleRate)),
              chorusDepth (p2),
              echoDelay ((0.025f + 0.72f * (p1 * p1)) * (float) sampleRate),
              echoFeedback (0.82f * p2),
              sampleRateFloat ((float) sampleRate),
              lfoIncrement ((0.04 + 2.5 * (double) p1) / sampleRate)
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
    struct OuterChannel
    {
        // References into the stage's own fields, so the updates made here persist between blocks.
        float& lowpass;
        float& drive;
        ClearableLine& line;
    };

    /** The wet sample of one channel; a delay line is read before this sample is written into it. */
    float outerStageWet (int type, float x, OuterChannel channel, const OuterStageValues& values,
                         int writeIndex, float readPosition) noexcept
    {
        switch (type)
        {
            case filterStage:
                channel.lowpass += (x - channel.lowpass) * (1.0f - values.lowpassPole);
                // shape crossfades from the low-pass to x minus the low-pass: 0 gives the
                // low-pass, 1 the remaining high band, and 0.5 exactly 0.5 * x.
                return channel.lowpass + values.shape * (x - 2.0f * channel.lowpass);

            case driveStage:
            {
                // Removing the offset keeps silence silent whatever the bias.
                const auto shaped = (std::tanh (values.driveGain * (x + values.bias)) - values.driveOffset) / values.driveGain;
                // A one-pole smoother on the shaped sample; driveSmoothing runs from 0.02 to 0.47
                // with the second control.
                channel.drive += (shaped - channel.drive) * values.driveSmoothing;
                return channel.drive;
            }

            case chorusStage:
            {
                const auto delayed = readInterpolated (channel.line, readPosition);
                channel.line.write ((size_t) writeIndex, x);
                return delayed;
            }

            case echoStage:
            {
                const auto delayed = readInterpolated (channel.line, readPosition);
                channel.line.write ((size_t) writeIndex, x + values.echoFeedback * delayed);
                return delayed;
            }

            default:
                // An unknown type returns the dry sample, which the mix leaves unchanged apart
                // from the clamp.
                return x;
        }
    }
}

void VortelinAudioProcessor::processOuterStage (juce::AudioBuffer<float>& buffer, OuterStage& stage, int type,
                                                float p1, float p2, float p3)
{
    const auto numSamples = buffer.getNumSamples();

    // Without delay lines the stage skips even the filter and drive types and leaves the block as
    // it is.
    if (stage.delayLeft.empty() || numSamples == 0)
        return;

    const auto length = (juce::int32) stage.delayLeft.size();
    const OuterStageValues values (p1, p2, p3, currentSampleRate);

    // With no channels the loop still runs, so the stage keeps time with the host.
    const auto numChannels = juce::jmin (2, buffer.getNumChannels());
    float* const* channelData = buffer.getArrayOfWritePointers();

    const OuterChannel channels[] { { stage.lowpassLeft, stage.driveLeft, stage.delayLeft },
                                    { stage.lowpassRight, stage.driveRight, stage.delayRight } };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto lfo = (float) std::sin (juce::MathConstants<double>::twoPi * stage.lfoPhase);
        const auto w = stage.writeIndex;

        // Milliseconds converted to samples: depth 1 at 48 kHz gives (28 + 5 * lfo) * 48, so 1104
        // to 1584 samples behind the write index.
        const auto chorusDelay = (6.0f + 22.0f * values.chorusDepth + 5.0f * values.chorusDepth * lfo) * values.sampleRateFloat / 1000.0f;
        const auto readPosition = (float) w - (type == chorusStage ? chorusDelay : values.echoDelay);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channelData[channel][i];
            const auto x = sample;
            const auto wet = outerStageWet (type, x, channels[channel], values, w, readPosition);
            // amount crossfades from dry to wet; the clamp to ±2 bounds what the next stage
            // receives.
            sample = juce::jlimit (-2.0f, 2.0f, x + values.amount * (wet - x));
        }

        stage.writeIndex = (w + 1) % length;
        stage.lfoPhase += values.lfoIncrement;

        // The increment is below 1, so one subtraction keeps the phase within 0..1.
        if (stage.lfoPhase >= 1.0)
            stage.lfoPhase -= 1.0;
    }
}

void VortelinAudioProcessor::processFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                                             float c1, float c2, float c3, float c4)
{
    if (state.bufferLeft.empty())
        return;

    if (type < 5)
    {
        // Marks the oscillator state as unowned, so a return to types 5 to 8 resets it.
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

    // With no resonator lines the oscillator filling is skipped, though its type is already
    // recorded.
    if (state.resonatorLeft.empty())
        return;

    processOscillatorFilling (buffer, state, type, c1, c2, c3, c4);
}

void VortelinAudioProcessor::processReverbFilling (juce::AudioBuffer<float>& buffer, FillingState& state,
                                                   float c1, float c2, float c3, float c4)
{
    juce::Reverb::Parameters reverbParameters;
    // The controls map to these ranges: roomSize 0.25 to 0.98 and width 0.25 to 1. c4 = 1 gives
    // wet 0.55 and dry 0.65, while c4 = 0 leaves only the dry signal.
    reverbParameters.roomSize = 0.25f + 0.73f * c1;
    reverbParameters.damping = 1.0f - c2;
    reverbParameters.wetLevel = 0.55f * c4;
    reverbParameters.dryLevel = 1.0f - 0.35f * c4;
    reverbParameters.width = 0.25f + 0.75f * c3;
    reverbParameters.freezeMode = 0.0f;
    state.reverb.setParameters (reverbParameters);

    state.reverbHasRun = true;
    juce::dsp::AudioBlock<float> block (buffer);
    state.reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
}
