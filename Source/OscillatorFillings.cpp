#include "PluginProcessor.h"
#include "StageMix.h"

// Ring mod, wavefold, resonator and orbit: one per-sample loop around a shared oscillator phase and
// resonator write position. Each type contributes only its per-channel step.

namespace
{
using FillingState = VortelinAudioProcessor::FillingState;

constexpr auto twoPi = juce::MathConstants<double>::twoPi;

/** The values an oscillator filling holds for a whole block. */
struct OscillatorSettings
{
    OscillatorSettings (int type, float c1, float c2, float c3, double sampleRate) noexcept
        : phaseIncrement (oscillatorFrequency (type, c1) / sampleRate),
          rightPhaseOffset (0.5 * c3),
          shape (c2),
          depth (c2),
          foldGain (1.0f + 15.0f * c1),
          foldBias (1.5f * (c2 - 0.5f)),
          foldOffset (std::asin (std::sin (foldBias))),
          toneCoefficient (onePoleCoefficient (180.0 * std::pow (80.0, (double) c3), sampleRate)),
          resonatorPeriod (sampleRate / (45.0 * std::pow (40.0, (double) c1))),
          resonatorFeedback (0.96f * c2),
          dampingCoefficient (onePoleCoefficient (300.0 * std::pow (40.0, 1.0 - c3), sampleRate))
    {
    }

    /** Ring mod's carrier spans 12 Hz to 1200 Hz; the other types run a slow LFO of 0.05 Hz to 16 Hz. */
    static double oscillatorFrequency (int type, float c1) noexcept
    {
        return type == 5 ? 12.0 * std::pow (100.0, (double) c1)
                         : 0.05 * std::pow (320.0, (double) c1);
    }

    static float onePoleCoefficient (double cutoffHz, double sampleRate) noexcept
    {
        return (float) (1.0 - std::exp (-twoPi * cutoffHz / sampleRate));
    }

    double phaseIncrement;
    double rightPhaseOffset;
    float shape, depth;
    float foldGain, foldBias, foldOffset, toneCoefficient;
    double resonatorPeriod;
    float resonatorFeedback, dampingCoefficient;
};

/** The fields of one channel: channel 0 works on the left ones, channel 1 on the right ones. */
struct OscillatorChannel
{
    ClearableLine& line;
    float& memory;
    double phaseOffset;
};

/** What every channel of one sample shares. */
struct OscillatorSample
{
    double phase;
    size_t resonatorIndex;
};

float oscillatorSine (double phase) noexcept
{
    return (float) std::sin (twoPi * phase);
}

/** The input times a sine that `shape` rounds toward a square. */
float ringModWet (const OscillatorSettings& settings, const OscillatorChannel& channel, OscillatorSample sample, float x) noexcept
{
    const auto sine = oscillatorSine (sample.phase + channel.phaseOffset);
    const auto carrier = sine + settings.shape * (std::tanh (5.0f * sine) - sine);
    return x * carrier;
}

/** A triangle fold of the driven input, offset so that silence stays silent, then a tone low-pass. */
float wavefoldWet (const OscillatorSettings& settings, OscillatorChannel& channel, float x) noexcept
{
    const auto fold = std::asin (std::sin (settings.foldGain * x + settings.foldBias)) - settings.foldOffset;
    const auto folded = (float) (fold / juce::MathConstants<double>::pi);
    channel.memory += (folded - channel.memory) * settings.toneCoefficient;
    return channel.memory;
}

/** A plucked-string loop: the line one period back, damped, fed back with the input. */
float resonatorWet (const OscillatorSettings& settings, OscillatorChannel& channel, OscillatorSample sample, float x) noexcept
{
    // Just below the write position the period's fraction can round up, in single precision, to a
    // whole line length once wrapped; the interpolated read takes such a position to 0.
    const auto position = (float) ((double) sample.resonatorIndex - settings.resonatorPeriod);
    const auto delayed = readInterpolated (channel.line, position);

    channel.memory += (delayed - channel.memory) * settings.dampingCoefficient;
    channel.line.write (sample.resonatorIndex,
                        x * (1.0f - settings.resonatorFeedback) + channel.memory * settings.resonatorFeedback);
    return channel.memory;
}

/** A tremolo whose depth is `depth`. */
float orbitWet (const OscillatorSettings& settings, const OscillatorChannel& channel, OscillatorSample sample, float x) noexcept
{
    const auto sine = oscillatorSine (sample.phase + channel.phaseOffset);
    const auto gain = (1.0f - settings.depth) + settings.depth * (0.5f + 0.5f * sine);
    return gain * x;
}

/** Runs the shared loop with one type's step, `wetFor (channel, sample, x)`. The phase and the
    resonator position move on every sample, also when the block has no channels. */
template <typename WetFunction>
void runOscillatorLoop (juce::AudioBuffer<float>& buffer, FillingState& state, const OscillatorSettings& settings,
                        float amount, WetFunction wetFor)
{
    const auto numChannels = numStageChannels (buffer.getNumChannels());
    const auto length = state.resonatorLeft.size();
    auto* const* data = buffer.getArrayOfWritePointers();

    OscillatorChannel channels[] {
        { state.resonatorLeft, state.lowpassState[0], 0.0 },
        { state.resonatorRight, state.lowpassState[1], settings.rightPhaseOffset }
    };

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const OscillatorSample sample { state.oscPhase, state.resonatorIndex };

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = data[ch][i];
            data[ch][i] = mixStageOutput (x, wetFor (channels[ch], sample, x), amount);
        }

        state.resonatorIndex = (state.resonatorIndex + 1) % length;
        const auto advanced = state.oscPhase + settings.phaseIncrement;
        state.oscPhase = advanced - std::floor (advanced);
    }
}
} // namespace

void VortelinAudioProcessor::processOscillatorFilling (juce::AudioBuffer<float>& buffer, FillingState& state, int type,
                                                       float c1, float c2, float c3, float c4)
{
    const OscillatorSettings settings (type, c1, c2, c3, state.sampleRate);

    switch (type)
    {
        case 5:
            runOscillatorLoop (buffer, state, settings, c4, [&settings] (OscillatorChannel& channel, OscillatorSample sample, float x)
            {
                return ringModWet (settings, channel, sample, x);
            });
            break;

        case 6:
            runOscillatorLoop (buffer, state, settings, c4, [&settings] (OscillatorChannel& channel, OscillatorSample, float x)
            {
                return wavefoldWet (settings, channel, x);
            });
            break;

        case 7:
            runOscillatorLoop (buffer, state, settings, c4, [&settings] (OscillatorChannel& channel, OscillatorSample sample, float x)
            {
                return resonatorWet (settings, channel, sample, x);
            });
            break;

        case 8:
            runOscillatorLoop (buffer, state, settings, c4, [&settings] (OscillatorChannel& channel, OscillatorSample sample, float x)
            {
                return orbitWet (settings, channel, sample, x);
            });
            break;

        default:
            jassertfalse; // types below 5 run on the long lines or the reverb
            break;
    }
}
