#include "OscillatorFilling.h"
#include "LineLengths.h"
#include "StageMix.h"
#include "WideLoops.h"

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define VORTELIN_WAVEFOLD_LANES 1
 #if defined (_MSC_VER)
  #define VORTELIN_OUT_OF_LINE __declspec (noinline)
 #else
  #define VORTELIN_OUT_OF_LINE __attribute__ ((noinline))
 #endif
#else
 #define VORTELIN_WAVEFOLD_LANES 0
#endif

// Wavefold and resonator, which keep a memory per channel, contribute only their per-channel step
// to the shared loop; ring mod and orbit modulate a chunk at a time.

namespace
{
using Memory = OscillatorFilling::Memory;

/** The fields of one channel: channel 0 works on the left ones, channel 1 on the right ones. */
struct OscillatorChannel
{
    ClearableLine& line;
    float memory;   // a copy of the channel's low-pass for the block, kept in a register
};

/** A triangle fold of the driven input, offset so that silence stays silent, then a tone low-pass. */
template <typename Arithmetic>
forcedinline float wavefoldWet (const OscillatorSettings& settings, OscillatorChannel& channel, float x) noexcept
{
    const auto fold = Arithmetic::triangleFold (settings.foldGain * x + settings.foldBias) - settings.foldOffset.of<Arithmetic>();
    const auto folded = (float) (fold / juce::MathConstants<double>::pi);
    channel.memory += (folded - channel.memory) * settings.toneCoefficient;
    return channel.memory;
}

/** A plucked-string loop: the line one period back, damped, fed back with the input. */
forcedinline float resonatorWet (const OscillatorSettings& settings, OscillatorChannel& channel, size_t resonatorIndex, float x) noexcept
{
    // Just below the write position the period's fraction can round up, in single precision, to a
    // whole line length once wrapped; the interpolated read takes such a position to 0.
    const auto position = (float) ((double) resonatorIndex - settings.resonatorPeriod);
    const auto delayed = readInterpolated (channel.line, position);

    channel.memory += (delayed - channel.memory) * settings.dampingCoefficient;
    channel.line.write (resonatorIndex,
                        x * (1.0f - settings.resonatorFeedback) + channel.memory * settings.resonatorFeedback);
    return channel.memory;
}

/** The phase moved on by one increment and wrapped into [0, 1): advanced − floor (advanced), with
    the floor taken only when the phase actually wraps. */
forcedinline double advancePhase (double phase, double increment) noexcept
{
    const auto advanced = phase + increment;
    return advanced < 1.0 ? advanced : advanced - std::floor (advanced);
}

/** Runs the shared loop of the types with memories, wavefold and resonator, with one type's
    step, `wetFor (channel, resonatorIndex, x)`. The phase and the resonator position move on
    every sample, also when the block has no channels. */
template <typename WetFunction>
void runOscillatorLoop (juce::AudioBuffer<float>& buffer, Memory& memory, const OscillatorSettings& settings,
                        float amount, WetFunction wetFor)
{
    const auto numChannels = numStageChannels (buffer.getNumChannels());
    const auto length = memory.resonatorLeft.size();
    auto* const* data = buffer.getArrayOfWritePointers();

    OscillatorChannel channels[] {
        { memory.resonatorLeft, memory.lowpassState[0] },
        { memory.resonatorRight, memory.lowpassState[1] }
    };

    auto phase = memory.oscPhase;
    auto resonatorIndex = memory.resonatorIndex;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = data[ch][i];
            data[ch][i] = mixStageOutput (x, wetFor (channels[ch], resonatorIndex, x), amount);
        }

        resonatorIndex = resonatorIndex + 1 < length ? resonatorIndex + 1 : 0;
        phase = advancePhase (phase, settings.phaseIncrement);
    }

    memory.oscPhase = phase;
    memory.resonatorIndex = resonatorIndex;

    memory.lowpassState[0] = channels[0].memory;
    memory.lowpassState[1] = channels[1].memory;
}

constexpr int modulatorChunkLength = 64;

/** Ring mod and orbit on one channel's chunk of sines: the input times a sine that `shape` rounds
    toward a square, or a tremolo whose depth is `depth`. Each sample stands alone, so the loop
    becomes vector code. */
template <typename Arithmetic, FillingType type>
forcedinline void modulateChunk (float* samples, const float* sines, int length, const OscillatorSettings& settings, float amount) noexcept
{
    const auto shape = settings.shape, depth = settings.depth;

    for (int i = 0; i < length; ++i)
    {
        const auto x = samples[i], sine = sines[i];
        const auto wet = type == FillingType::ringMod ? x * (sine + shape * (Arithmetic::tanh (5.0f * sine) - sine))
                                                      : ((1.0f - depth) + depth * (0.5f + 0.5f * sine)) * x;
        samples[i] = mixStageOutput (x, wet, amount);
    }
}

#if VORTELIN_WIDE_LOOPS
template <FillingType type>
VORTELIN_WIDE_LOOP_FUNCTION void modulateFastChunkWide (float* samples, const float* sines, int length, const OscillatorSettings& settings,
                                                        float amount) noexcept
{
    modulateChunk<FastArithmetic, type> (samples, sines, length, settings, amount);
}
#endif

/** Ring mod and orbit: nothing but the phase passes from one sample to the next, so a chunk's
    sines are worked out first, sample by sample as the phase moves on, and each channel's chunk is
    then modulated on its own. The channel count is fixed at compile time, so that the oscillators
    stay in registers. */
template <typename Arithmetic, FillingType type, int numChannels>
void runModulatorLoop (juce::AudioBuffer<float>& buffer, Memory& memory, const OscillatorSettings& settings, float amount,
                       bool wide) noexcept
{
    const auto length = memory.resonatorLeft.size();
    auto* const* data = buffer.getArrayOfWritePointers();

    const double phaseOffsets[] { 0.0, settings.rightPhaseOffset };
    typename Arithmetic::Sine sines[2];

    for (int ch = 0; ch < numChannels; ++ch)
        sines[ch].start (memory.oscPhase + phaseOffsets[ch], settings.phaseIncrement);

    float chunkSines[2][modulatorChunkLength];
    auto phase = memory.oscPhase;
    auto resonatorIndex = memory.resonatorIndex;

    for (int start = 0; start < buffer.getNumSamples(); start += modulatorChunkLength)
    {
        const auto chunk = juce::jmin (modulatorChunkLength, buffer.getNumSamples() - start);

        for (int i = 0; i < chunk; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                chunkSines[ch][i] = (float) sines[ch].next (phase + phaseOffsets[ch]);

            resonatorIndex = resonatorIndex + 1 < length ? resonatorIndex + 1 : 0;
            phase = advancePhase (phase, settings.phaseIncrement);
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
           #if VORTELIN_WIDE_LOOPS
            if (std::is_same_v<Arithmetic, FastArithmetic> && wide)
            {
                modulateFastChunkWide<type> (data[ch] + start, chunkSines[ch], chunk, settings, amount);
                continue;
            }
           #endif

            juce::ignoreUnused (wide);
            modulateChunk<Arithmetic, type> (data[ch] + start, chunkSines[ch], chunk, settings, amount);
        }
    }

    memory.oscPhase = phase;
    memory.resonatorIndex = resonatorIndex;
}

#if VORTELIN_WAVEFOLD_LANES
/** The library's fold for the lanes the closed form does not stand in for: rare, and kept out of
    line so that the loop around it keeps its values in registers. */
VORTELIN_OUT_OF_LINE __m128 foldNearPeaks (__m128 y, __m128 closedForm, int lanesStandingIn) noexcept
{
    alignas (16) float inputs[4], results[4];
    _mm_store_ps (inputs, y);
    _mm_store_ps (results, closedForm);

    for (int lane = 0; lane < 2; ++lane)
        if ((lanesStandingIn & (1 << lane)) == 0)
            results[lane] = std::asin (std::sin (inputs[lane]));

    return _mm_load_ps (results);
}

/** FastArithmetic::triangleFold of lanes 0 and 1, in double lanes. */
forcedinline __m128 triangleFoldLanes (__m128 y) noexcept
{
    using Fold = FastArithmetic::TriangleFold;
    const auto signBit = _mm_set1_pd (-0.0);
    const auto roundingShift = _mm_set1_pd (Fold::roundingShift);

    const auto wide = _mm_cvtps_pd (y);
    const auto shifted = _mm_add_pd (_mm_mul_pd (wide, _mm_set1_pd (Fold::inversePi)), roundingShift);
    const auto turns = _mm_sub_pd (shifted, roundingShift);
    const auto reduced = _mm_sub_pd (_mm_sub_pd (wide, _mm_mul_pd (turns, _mm_set1_pd (Fold::piHigh))),
                                     _mm_mul_pd (turns, _mm_set1_pd (Fold::piLow)));
    const auto oddTurnSign = _mm_castsi128_pd (_mm_slli_epi64 (_mm_castpd_si128 (shifted), 63));
    const auto folded = _mm_xor_pd (reduced, oddTurnSign);

    const auto standsIn = _mm_and_pd (_mm_cmple_pd (_mm_andnot_pd (signBit, folded), _mm_set1_pd (Fold::foldLimit)),
                                      _mm_cmple_pd (_mm_andnot_pd (signBit, wide), _mm_set1_pd ((double) Fold::inputLimit)));
    const auto closedForm = _mm_cvtpd_ps (folded);
    const auto lanesStandingIn = _mm_movemask_pd (standsIn);

    return lanesStandingIn == 3 ? closedForm : foldNearPeaks (y, closedForm, lanesStandingIn);
}

template <int numChannels>
__m128 loadFrame (const float* const* data, int i) noexcept
{
    if constexpr (numChannels == 2)
        return _mm_setr_ps (data[0][i], data[1][i], 0.0f, 0.0f);
    else if constexpr (numChannels == 1)
        return _mm_set_ss (data[0][i]);
    else
        return _mm_setzero_ps();
}

template <int numChannels>
void storeFrame (float* const* data, int i, __m128 frame) noexcept
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, frame);

    for (int ch = 0; ch < numChannels; ++ch)
        data[ch][i] = lanes[ch];
}

/** The wavefold as the fast arithmetic runs it: channel 0 and channel 1 of each sample side by
    side in the lanes of one vector, so that the fold and the tone low-pass's recurrence serve
    both channels at once. Each lane does the scalar loop's operations in the same order. */
template <int numChannels>
void runWavefoldLanes (juce::AudioBuffer<float>& buffer, Memory& memory, const OscillatorSettings& settings, float amount) noexcept
{
    auto* const* data = buffer.getArrayOfWritePointers();
    const auto length = memory.resonatorLeft.size();

    const auto gain = _mm_set1_ps (settings.foldGain);
    const auto bias = _mm_set1_ps (settings.foldBias);
    const auto offset = _mm_set1_ps (settings.foldOffset.of<FastArithmetic>());
    const auto pi = _mm_set1_pd (juce::MathConstants<double>::pi);
    const auto tone = _mm_set1_ps (settings.toneCoefficient);
    const auto mix = _mm_set1_ps (amount);
    const auto upperLimit = _mm_set1_ps (2.0f);
    const auto lowerLimit = _mm_set1_ps (-2.0f);

    auto lowpass = _mm_setr_ps (memory.lowpassState[0], memory.lowpassState[1], 0.0f, 0.0f);
    auto phase = memory.oscPhase;
    auto resonatorIndex = memory.resonatorIndex;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto x = loadFrame<numChannels> (data, i);
        const auto fold = _mm_sub_ps (triangleFoldLanes (_mm_add_ps (_mm_mul_ps (gain, x), bias)), offset);
        const auto folded = _mm_cvtpd_ps (_mm_div_pd (_mm_cvtps_pd (fold), pi));
        lowpass = _mm_add_ps (lowpass, _mm_mul_ps (_mm_sub_ps (folded, lowpass), tone));

        // jlimit's order of comparisons, so that a NaN stays NaN.
        const auto mixed = _mm_add_ps (x, _mm_mul_ps (mix, _mm_sub_ps (lowpass, x)));
        storeFrame<numChannels> (data, i, _mm_max_ps (lowerLimit, _mm_min_ps (upperLimit, mixed)));

        resonatorIndex = resonatorIndex + 1 < length ? resonatorIndex + 1 : 0;
        phase = advancePhase (phase, settings.phaseIncrement);
    }

    memory.oscPhase = phase;
    memory.resonatorIndex = resonatorIndex;

    alignas (16) float lowpassLanes[4];
    _mm_store_ps (lowpassLanes, lowpass);

    for (int ch = 0; ch < numChannels; ++ch)
        memory.lowpassState[ch] = lowpassLanes[ch];
}
#endif
} // namespace

void OscillatorFilling::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    cachedValid = false;
    runsWideLoops = wideLoops::available();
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
    if (! (cachedValid && type == cachedType && controls == cachedControls))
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
            withStageChannels (buffer.getNumChannels(), [&] (auto channels)
            {
                runModulatorLoop<Arithmetic, FillingType::ringMod, decltype (channels)::value> (buffer, memory, settings, amount, runsWideLoops);
            });
            break;

        case FillingType::wavefold:
           #if VORTELIN_WAVEFOLD_LANES
            if constexpr (std::is_same_v<Arithmetic, FastArithmetic>)
            {
                withStageChannels (buffer.getNumChannels(), [&] (auto channels)
                {
                    runWavefoldLanes<decltype (channels)::value> (buffer, memory, settings, amount);
                });
                break;
            }
           #endif

            runOscillatorLoop (buffer, memory, settings, amount, [&settings] (OscillatorChannel& channel, size_t, float x)
            {
                return wavefoldWet<Arithmetic> (settings, channel, x);
            });
            break;

        case FillingType::resonator:
            runOscillatorLoop (buffer, memory, settings, amount, [&settings] (OscillatorChannel& channel, size_t resonatorIndex, float x)
            {
                return resonatorWet (settings, channel, resonatorIndex, x);
            });
            break;

        case FillingType::orbit:
            withStageChannels (buffer.getNumChannels(), [&] (auto channels)
            {
                runModulatorLoop<Arithmetic, FillingType::orbit, decltype (channels)::value> (buffer, memory, settings, amount, runsWideLoops);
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
