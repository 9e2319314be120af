#include "OscillatorFilling.h"
#include "LineLengths.h"
#include "StageMix.h"

// Each type contributes only its per-channel step to the shared loop.

namespace
{
using Memory = OscillatorFilling::Memory;

/** The fields of one channel: channel 0 works on the left ones, channel 1 on the right ones. */
template <typename Arithmetic>
struct OscillatorChannel
{
    ClearableLine& line;
    float memory;   // a copy of the channel's low-pass for the block, kept in a register
    double phaseOffset;
    typename Arithmetic::Sine sine {};

    /** The oscillator's sine at this channel's phase; called once a sample. */
    float nextSine (double phase) noexcept   { return (float) sine.next (phase + phaseOffset); }
};

/** What every channel of one sample shares. */
struct OscillatorSample
{
    double phase;
    size_t resonatorIndex;
};

/** The input times a sine that `shape` rounds toward a square. */
template <typename Arithmetic>
forcedinline float ringModWet (const OscillatorSettings& settings, OscillatorChannel<Arithmetic>& channel, OscillatorSample sample, float x) noexcept
{
    const auto sine = channel.nextSine (sample.phase);
    const auto carrier = sine + settings.shape * (Arithmetic::tanh (5.0f * sine) - sine);
    return x * carrier;
}

/** A triangle fold of the driven input, offset so that silence stays silent, then a tone low-pass. */
template <typename Channel>
forcedinline float wavefoldWet (const OscillatorSettings& settings, Channel& channel, float x) noexcept
{
    const auto fold = std::asin (std::sin (settings.foldGain * x + settings.foldBias)) - settings.foldOffset;
    const auto folded = (float) (fold / juce::MathConstants<double>::pi);
    channel.memory += (folded - channel.memory) * settings.toneCoefficient;
    return channel.memory;
}

/** A plucked-string loop: the line one period back, damped, fed back with the input. */
template <typename Channel>
forcedinline float resonatorWet (const OscillatorSettings& settings, Channel& channel, OscillatorSample sample, float x) noexcept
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
template <typename Arithmetic>
forcedinline float orbitWet (const OscillatorSettings& settings, OscillatorChannel<Arithmetic>& channel, OscillatorSample sample, float x) noexcept
{
    const auto sine = channel.nextSine (sample.phase);
    const auto gain = (1.0f - settings.depth) + settings.depth * (0.5f + 0.5f * sine);
    return gain * x;
}

/** Runs the shared loop with one type's step, `wetFor (channel, sample, x)`. The phase and the
    resonator position move on every sample, also when the block has no channels. */
template <typename Arithmetic, typename WetFunction>
void runOscillatorLoop (juce::AudioBuffer<float>& buffer, Memory& memory, const OscillatorSettings& settings,
                        float amount, WetFunction wetFor)
{
    const auto numChannels = numStageChannels (buffer.getNumChannels());
    const auto length = memory.resonatorLeft.size();
    auto* const* data = buffer.getArrayOfWritePointers();

    OscillatorChannel<Arithmetic> channels[] {
        { memory.resonatorLeft, memory.lowpassState[0], 0.0 },
        { memory.resonatorRight, memory.lowpassState[1], settings.rightPhaseOffset }
    };

    for (auto& channel : channels)
        channel.sine.start (memory.oscPhase + channel.phaseOffset, settings.phaseIncrement);

    auto phase = memory.oscPhase;
    auto resonatorIndex = memory.resonatorIndex;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const OscillatorSample sample { phase, resonatorIndex };

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = data[ch][i];
            data[ch][i] = mixStageOutput (x, wetFor (channels[ch], sample, x), amount);
        }

        resonatorIndex = resonatorIndex + 1 < length ? resonatorIndex + 1 : 0;
        const auto advanced = phase + settings.phaseIncrement;
        phase = advanced - std::floor (advanced);
    }

    memory.oscPhase = phase;
    memory.resonatorIndex = resonatorIndex;

    memory.lowpassState[0] = channels[0].memory;
    memory.lowpassState[1] = channels[1].memory;
}
} // namespace

void OscillatorFilling::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    cachedValid = false;
    const auto length = shortLineLength (sampleRate);
    memory.resonatorLeft.assign (length);
    memory.resonatorRight.assign (length);
    reset();
}

void OscillatorFilling::reset() noexcept
{
    clearSharedMemory();
    memory.lastType = -1;
}

void OscillatorFilling::clearSharedMemory() noexcept
{
    memory.oscPhase = 0.0;
    memory.resonatorIndex = 0;
    memory.lowpassState[0] = memory.lowpassState[1] = 0.0f;
    memory.resonatorLeft.clear();
    memory.resonatorRight.clear();
}

const OscillatorSettings& OscillatorFilling::settingsFor (FillingType type, const FillingControls& controls) noexcept
{
    const auto unchanged = cachedValid && type == cachedType
                        && controls.first == cachedControls.first && controls.second == cachedControls.second
                        && controls.third == cachedControls.third && controls.amount == cachedControls.amount;

    if (! unchanged)
    {
        cachedSettings = OscillatorSettings (type, controls, sampleRate);
        cachedType = type;
        cachedControls = controls;
        cachedValid = true;
    }

    return cachedSettings;
}

template <typename Arithmetic>
void OscillatorFilling::process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept
{
    if ((juce::int32) type != memory.lastType)
        clearSharedMemory();

    memory.lastType = (juce::int32) type;

    if (memory.resonatorLeft.empty())
        return;

    const auto& settings = settingsFor (type, controls);
    const auto amount = controls.amount;

    switch (type)
    {
        case FillingType::ringMod:
            runOscillatorLoop<Arithmetic> (buffer, memory, settings, amount, [&settings] (OscillatorChannel<Arithmetic>& channel, OscillatorSample sample, float x)
            {
                return ringModWet (settings, channel, sample, x);
            });
            break;

        case FillingType::wavefold:
            runOscillatorLoop<Arithmetic> (buffer, memory, settings, amount, [&settings] (OscillatorChannel<Arithmetic>& channel, OscillatorSample, float x)
            {
                return wavefoldWet (settings, channel, x);
            });
            break;

        case FillingType::resonator:
            runOscillatorLoop<Arithmetic> (buffer, memory, settings, amount, [&settings] (OscillatorChannel<Arithmetic>& channel, OscillatorSample sample, float x)
            {
                return resonatorWet (settings, channel, sample, x);
            });
            break;

        case FillingType::orbit:
            runOscillatorLoop<Arithmetic> (buffer, memory, settings, amount, [&settings] (OscillatorChannel<Arithmetic>& channel, OscillatorSample sample, float x)
            {
                return orbitWet (settings, channel, sample, x);
            });
            break;

        case FillingType::granular: case FillingType::reverb: case FillingType::delay:
        case FillingType::lofi: case FillingType::smear:
            jassertfalse; // the long-line types and the reverb have engines of their own
            break;
    }
}

template void OscillatorFilling::process<PlainArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
template void OscillatorFilling::process<FastArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
