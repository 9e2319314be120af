#include "LongLineFilling.h"
#include "LineLengths.h"
#include "StageMix.h"

// Each type contributes only its per-channel step to the shared loop.

namespace
{
using Memory = LongLineFilling::Memory;

/** The values a long-line filling holds for a whole block. */
struct LongLineSettings
{
    LongLineSettings (const FillingControls& controls, double rate) noexcept
        : lfoIncrement ((0.03 + 3.2 * controls.second) / rate),                                 // 0.03 to 3.23 Hz
          sampleRate ((float) rate),
          grainBaseMs (18.0f + 420.0f * controls.first),                                       // 18 to 438 ms
          grainDepthMs (4.0f + 180.0f * controls.second),                                      // 4 to 184 ms
          granularFeedback (0.08f + 0.68f * controls.third),                                   // 0.08 to 0.76
          delaySamples ((0.035f + 1.35f * (controls.first * controls.first)) * sampleRate),   // 35 ms to 1.385 s
          spreadSamples (0.075f * controls.second * sampleRate),                               // 0 to 75 ms
          delayFeedback (0.88f * controls.third),                                              // 0 to 0.88
          holdLength ((juce::int32) (80.0f * (controls.first * controls.first)) + 1),          // 1 to 81 samples
          quantiseSteps (std::exp2 (4.0f + 12.0f * (1.0f - controls.second))),                 // 16 to 4 bits
          dust (controls.third),
          smearBaseMs (22.0f + 260.0f * controls.first),                                       // 22 to 282 ms
          smearMotion (controls.second),
          smearCoefficient (0.004f + 0.04f * (1.0f - controls.second)),                        // 0.044 to 0.004
          smearFeedback (0.2f + 0.72f * controls.third)                                        // 0.2 to 0.92
    {
    }

    double lfoIncrement;
    float sampleRate;
    float grainBaseMs, grainDepthMs, granularFeedback;
    float delaySamples, spreadSamples, delayFeedback;
    juce::int32 holdLength;
    float quantiseSteps, dust;
    float smearBaseMs, smearMotion, smearCoefficient, smearFeedback;
};

/** The fields of one channel: channel 0 works on the left ones, channel 1 on the right ones. */
struct LongLineChannel
{
    ClearableLine& line;
    // Copies of the channel's memories for the block, kept in registers.
    float held;
    juce::int32 holdCounter;
    float smear;
};

/** What every channel of one sample shares. */
struct LongLineSample
{
    juce::int32 writeIndex;
    float lfo;
};

float positionBefore (juce::int32 writeIndex, float delayMs, float sampleRate) noexcept
{
    return (float) writeIndex - delayMs * sampleRate / 1000.0f;
}

/** Where granular's two taps read and how much each weighs: the same for both channels. */
struct GranularSample
{
    GranularSample() noexcept = default;

    GranularSample (const LongLineSettings& settings, LongLineSample sample) noexcept
        : writeIndex (sample.writeIndex),
          positionA (positionBefore (sample.writeIndex, settings.grainBaseMs + 1.37f * (1.0f - sample.lfo) * settings.grainDepthMs,
                                     settings.sampleRate)),
          positionB (positionBefore (sample.writeIndex, settings.grainBaseMs + sample.lfo * settings.grainDepthMs, settings.sampleRate)),
          weightA (std::sqrt (sample.lfo)),
          weightB (std::sqrt (1.0f - sample.lfo))
    {
    }

    juce::int32 writeIndex;
    float positionA, positionB, weightA, weightB;
};

/** Two taps sweeping at different depths, crossfaded at equal power by the LFO. */
forcedinline float granularWet (const LongLineSettings& settings, LongLineChannel& channel, const GranularSample& sample, float x) noexcept
{
    const auto tapA = readInterpolated (channel.line, sample.positionA);
    const auto tapB = readInterpolated (channel.line, sample.positionB);
    const auto grain = (tapA * sample.weightA + tapB * sample.weightB) / (sample.weightA + sample.weightB);

    channel.line.write ((size_t) sample.writeIndex, x + grain * settings.granularFeedback);
    return 0.72f * grain;
}

/** A feedback delay; the right channel reads `extraDelay` samples further back. */
forcedinline float delayWet (const LongLineSettings& settings, LongLineChannel& channel, LongLineSample sample, float x,
                float extraDelay) noexcept
{
    const auto position = (float) sample.writeIndex - settings.delaySamples - extraDelay;
    const auto delayed = readInterpolated (channel.line, position);
    channel.line.write ((size_t) sample.writeIndex, x + settings.delayFeedback * delayed);
    return delayed;
}

juce::uint32 nextRandom (juce::uint32& state) noexcept
{
    auto r = state;
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    state = r;
    return r;
}

/** Sample and hold with quantisation, plus a little noise drawn fresh for every channel and sample. */
forcedinline float lofiWet (const LongLineSettings& settings, LongLineChannel& channel, juce::uint32& randomState, float x) noexcept
{
    const auto counter = channel.holdCounter;
    channel.holdCounter = counter - 1;

    if (counter <= 1)
    {
        channel.holdCounter = settings.holdLength;
        channel.held = std::round (x * settings.quantiseSteps) / settings.quantiseSteps;
    }

    const auto uniform = (float) nextRandom (randomState) * 0x1.0p-32f;
    const auto noise = (uniform - 0.5f) * settings.dust * 0.025f;
    return channel.held + noise;
}

/** Where smear reads: the same for both channels. */
struct SmearSample
{
    SmearSample() noexcept = default;

    SmearSample (const LongLineSettings& settings, LongLineSample sample) noexcept
        : writeIndex (sample.writeIndex),
          position (positionBefore (sample.writeIndex, settings.smearBaseMs + 90.0f * settings.smearMotion * sample.lfo,
                                    settings.sampleRate))
    {
    }

    juce::int32 writeIndex;
    float position;
};

/** A smoothed, slowly wandering feedback delay. */
forcedinline float smearWet (const LongLineSettings& settings, LongLineChannel& channel, const SmearSample& sample, float x) noexcept
{
    const auto delayed = readInterpolated (channel.line, sample.position);

    channel.smear += (delayed - channel.smear) * settings.smearCoefficient;
    channel.line.write ((size_t) sample.writeIndex, x + channel.smear * settings.smearFeedback);
    return 0.86f * channel.smear;
}

/** Whether a type reads the LFO; the LFO's phase moves on either way. */
enum class Lfo { unused, used };

/** What a type's step gets for each sample, when it needs nothing worked out beforehand. */
struct AsItIs
{
    LongLineSample operator() (LongLineSample sample) const noexcept   { return sample; }
};

/** How a type's channels share the loop: apart, each channel running a chunk on its own, when
    they share nothing but what is worked out for each sample beforehand; in turn, sample by
    sample, when they draw from a shared state (lo-fi's noise). */
enum class Channels { apart, inTurn };

/** Runs the shared loop with one type's step, `wetFor (channel, channelIndex, prepared, x)`, where
    `prepared` is `prepare (sample)`, worked out once for both channels, a chunk at a time. The
    LFO (0 to 1) and the write index move on every sample, also when the block has no channels. */
template <typename Arithmetic, Lfo lfoUse, Channels channelUse, typename PrepareFunction, typename WetFunction>
void runLongLineLoop (juce::AudioBuffer<float>& buffer, Memory& memory, const LongLineSettings& settings,
                      float amount, PrepareFunction prepare, WetFunction wetFor)
{
    typename Arithmetic::Sine lfo;

    if (lfoUse == Lfo::used)
        lfo.start (memory.lfoPhase, settings.lfoIncrement);

    const auto numChannels = numStageChannels (buffer.getNumChannels());
    const auto length = (juce::int32) memory.bufferLeft.size();
    auto* const* data = buffer.getArrayOfWritePointers();

    LongLineChannel channels[] {
        { memory.bufferLeft, memory.heldLeft, memory.holdCounterLeft, memory.smearLeft },
        { memory.bufferRight, memory.heldRight, memory.holdCounterRight, memory.smearRight }
    };

    constexpr int chunkLength = 64;
    LongLineSample samples[chunkLength];
    decltype (prepare (LongLineSample {})) prepared[chunkLength];

    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength)
    {
        const auto chunk = juce::jmin (chunkLength, buffer.getNumSamples() - start);

        // The LFO's and the write index's steps in a row, then what each sample derives from them.
        for (int i = 0; i < chunk; ++i)
        {
            samples[i] = { memory.writeIndex, lfoUse == Lfo::used ? (float) (0.5 + 0.5 * lfo.next (memory.lfoPhase)) : 0.0f };
            advanceLfo (memory.lfoPhase, settings.lfoIncrement);
            memory.writeIndex = memory.writeIndex + 1 < length ? memory.writeIndex + 1 : 0;
        }

        for (int i = 0; i < chunk; ++i)
            prepared[i] = prepare (samples[i]);

        const auto runChannel = [&] (int ch, int i)
        {
            auto& x = data[ch][start + i];
            x = mixStageOutput (x, wetFor (channels[ch], ch, prepared[i], x), amount);
        };

        if (channelUse == Channels::apart)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < chunk; ++i)
                    runChannel (ch, i);
        }
        else
        {
            for (int i = 0; i < chunk; ++i)
                for (int ch = 0; ch < numChannels; ++ch)
                    runChannel (ch, i);
        }
    }

    memory.heldLeft = channels[0].held;
    memory.holdCounterLeft = channels[0].holdCounter;
    memory.smearLeft = channels[0].smear;
    memory.heldRight = channels[1].held;
    memory.holdCounterRight = channels[1].holdCounter;
    memory.smearRight = channels[1].smear;
}
} // namespace

void LongLineFilling::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto length = (size_t) longLineLength (sampleRate);
    memory.bufferLeft.assign (length);
    memory.bufferRight.assign (length);
    reset();
}

void LongLineFilling::reset() noexcept
{
    memory.writeIndex = 0;
    memory.heldLeft = memory.heldRight = 0.0f;
    memory.holdCounterLeft = memory.holdCounterRight = 0;
    memory.smearLeft = memory.smearRight = 0.0f;
    memory.lfoPhase = 0.0;
    memory.bufferLeft.clear();
    memory.bufferRight.clear();
}

template <typename Arithmetic>
void LongLineFilling::process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept
{
    const LongLineSettings settings (controls, sampleRate);
    const auto amount = controls.amount;

    switch (type)
    {
        case FillingType::granular:
            runLongLineLoop<Arithmetic, Lfo::used, Channels::apart> (buffer, memory, settings, amount,
                                                                     [&settings] (LongLineSample sample) { return GranularSample (settings, sample); },
                                                    [&settings] (LongLineChannel& channel, int, const GranularSample& sample, float x)
            {
                return granularWet (settings, channel, sample, x);
            });
            break;

        case FillingType::delay:
            runLongLineLoop<Arithmetic, Lfo::unused, Channels::apart> (buffer, memory, settings, amount, AsItIs(), [&settings] (LongLineChannel& channel, int ch, LongLineSample sample, float x)
            {
                return delayWet (settings, channel, sample, x, ch == 0 ? 0.0f : settings.spreadSamples);
            });
            break;

        case FillingType::lofi:
            runLongLineLoop<Arithmetic, Lfo::unused, Channels::inTurn> (buffer, memory, settings, amount, AsItIs(), [this, &settings] (LongLineChannel& channel, int, LongLineSample, float x)
            {
                return lofiWet (settings, channel, memory.randomState, x);
            });
            break;

        case FillingType::smear:
            runLongLineLoop<Arithmetic, Lfo::used, Channels::apart> (buffer, memory, settings, amount,
                                                                     [&settings] (LongLineSample sample) { return SmearSample (settings, sample); },
                                                                     [&settings] (LongLineChannel& channel, int, const SmearSample& sample, float x)
            {
                return smearWet (settings, channel, sample, x);
            });
            break;

        case FillingType::reverb: case FillingType::ringMod: case FillingType::wavefold:
        case FillingType::resonator: case FillingType::orbit:
            jassertfalse; // the reverb and the oscillator types have engines of their own
            break;
    }
}

template void LongLineFilling::process<PlainArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
template void LongLineFilling::process<FastArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
