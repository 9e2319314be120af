#include "Finish.h"
#include "PeakMagnitude.h"
#include "StageMix.h"
#include "WideLoops.h"

void Finish::prepare (double sampleRate, const Settings& start)
{
    runsWideLoops = wideLoops::available();
    limiterRelease = (float) std::exp (-1.0 / (0.15 * sampleRate));   // 150 ms
    fadeInStep = (float) (1.0 / (0.12 * sampleRate));                  // 120 ms
    fadeOutStep = (float) (1.0 / (0.015 * sampleRate));                // 15 ms

    toastSmoothed.reset (sampleRate, 0.06);
    biteSmoothed.reset (sampleRate, 0.06);
    outputGainSmoothed.reset (sampleRate, 0.03);
    reset (start);
}

void Finish::reset (const Settings& start) noexcept
{
    typeFade = 1.0f;
    limiterGain = 1.0f;
    toastSmoothed.setCurrentAndTargetValue (start.toast);
    biteSmoothed.setCurrentAndTargetValue (start.bite);
    outputGainSmoothed.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (start.outputDecibels));
}

void Finish::setTargets (const Settings& settings) noexcept
{
    toastSmoothed.setTargetValue (settings.toast);
    biteSmoothed.setTargetValue (settings.bite);
    outputGainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (settings.outputDecibels));
}

namespace
{
    constexpr float limiterCeiling = 0.89125097f; // -1 dBFS
    constexpr int steadyChunkLength = 64;
    constexpr int steadyChannels = 2;
}

template <typename Arithmetic>
bool Finish::process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                      bool fadingOut) noexcept
{
    auto allFinite = true;

    if (isSteady (fadingOut, numChannels))
        processSteadily<Arithmetic> (wet, dry, numChannels, allFinite);
    else
        processSampleBySample<Arithmetic> (wet, dry, numChannels, fadingOut, allFinite);

    return allFinite;
}

bool Finish::isSteady (bool fadingOut, int numChannels) const noexcept
{
    return ! fadingOut && typeFade == 1.0f && numChannels <= steadyChannels
        && ! toastSmoothed.isSmoothing() && ! biteSmoothed.isSmoothing() && ! outputGainSmoothed.isSmoothing();
}

forcedinline float Finish::nextLimiterGain (float peak) noexcept
{
    const auto target = peak > limiterCeiling ? limiterCeiling / peak : 1.0f;
    limiterGain = limiterGain > target ? target : target + (limiterGain - target) * limiterRelease;
    return limiterGain;
}

void Finish::limit (const float* const* finished, float* const* out, int numChannels, int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        auto peak = 0.0f;

        for (int channel = 0; channel < numChannels; ++channel)
            peak = juce::jmax (peak, std::abs (finished[channel][i]));

        const auto gain = nextLimiterGain (peak);

        for (int channel = 0; channel < numChannels; ++channel)
            out[channel][i] = finished[channel][i] * gain;
    }
}

void Finish::release (const float* const* finished, float* const* out, int numChannels, int length) noexcept
{
    // With every peak under the ceiling each step is the same function of the gain alone: the
    // gains are stepped first, a chain of three operations a sample, and the samples scaled after
    // in vector instructions. Once a step leaves the gain where it was (at 1, or where the recovery
    // is too small for a float to move), every later step does too.
    float gains[steadyChunkLength];
    auto i = 0;

    while (i < length)
    {
        const auto previous = limiterGain;
        gains[i++] = nextLimiterGain (0.0f);

        if (limiterGain == previous)
            break;
    }

    std::fill (gains + i, gains + length, limiterGain);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int j = 0; j < length; ++j)
            out[channel][j] = finished[channel][j] * gains[j];
}

namespace
{
    /** The finished samples of one channel's chunk, guarded, into out (which may be the wet chunk
        itself); returns their largest magnitude, and clears allFinite if one was not finite. */
    template <typename Arithmetic>
    forcedinline float finishChunkOf (const float* wet, const float* dry, float* out, int length, float mix, float drive,
                                      float gain, bool& allFinite) noexcept
    {
        const auto inverseDrive = 1.0f / drive;
        auto numNonFinite = 0;

        // A running maximum would keep the compiler from vector code (it may not reorder a
        // floating-point reduction): the peak is taken in a pass of its own.
        for (int i = 0; i < length; ++i)
        {
            const auto value = (Arithmetic::divide (mix * Arithmetic::tanh (drive * wet[i]), drive, inverseDrive) + (1.0f - mix) * dry[i]) * gain;
            const auto passed = finiteOrZero (value);
            numNonFinite += passed == value ? 0 : 1;
            out[i] = passed;
        }

        allFinite = allFinite && numNonFinite == 0;
        return peakMagnitude (out, length);
    }

   #if VORTELIN_WIDE_LOOPS
    /** The fast arithmetic's chunk, eight samples a step. */
    VORTELIN_WIDE_LOOP_FUNCTION float finishFastChunkWide (const float* wet, const float* dry, float* out, int length, float mix,
                                                           float drive, float gain, bool& allFinite) noexcept
    {
        return finishChunkOf<FastArithmetic> (wet, dry, out, length, mix, drive, gain, allFinite);
    }
   #endif

    /** A chunk finished in AVX2 registers where `wide` and the arithmetic is the fast one. */
    template <typename Arithmetic>
    float finishChunk (bool wide, const float* wet, const float* dry, float* out, int length, float mix, float drive,
                       float gain, bool& allFinite) noexcept
    {
       #if VORTELIN_WIDE_LOOPS
        if constexpr (std::is_same_v<Arithmetic, FastArithmetic>)
            if (wide)
                return finishFastChunkWide (wet, dry, out, length, mix, drive, gain, allFinite);
       #endif

        juce::ignoreUnused (wide);
        return finishChunkOf<Arithmetic> (wet, dry, out, length, mix, drive, gain, allFinite);
    }
}

template <typename Arithmetic>
void Finish::processSteadily (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                              bool& allFinite) noexcept
{
    // With nothing gliding and the processed signal fully in, every sample is the same formula
    // with the same values, so a chunk is worked out channel by channel, which lets the compiler
    // use vector instructions. The limiter then takes the chunk's samples one by one, as the
    // sample-by-sample path would, unless none of them reaches the ceiling: then it only recovers.
    const auto mix = biteSmoothed.getTargetValue();
    const auto drive = 1.0f + 4.5f * toastSmoothed.getTargetValue();
    const auto gain = outputGainSmoothed.getTargetValue();
    const auto numSamples = wet.getNumSamples();
    float chunk[steadyChannels][steadyChunkLength];

    for (int start = 0; start < numSamples; start += steadyChunkLength)
    {
        const auto length = juce::jmin (steadyChunkLength, numSamples - start);

        // |tanh| <= 1, so the dry peak bounds the output; with a margin for rounding, a chunk under
        // the ceiling by that bound is finished in place.
        auto dryPeak = 0.0f;

        for (int channel = 0; channel < numChannels; ++channel)
            dryPeak = juce::jmax (dryPeak, peakMagnitude (dry.getReadPointer (channel, start), length));

        const auto bound = (mix / drive + (1.0f - mix) * dryPeak) * gain;

        if (limiterGain == 1.0f && bound * 1.0001f <= limiterCeiling)
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto* samples = wet.getWritePointer (channel, start);
                finishChunk<Arithmetic> (runsWideLoops, samples, dry.getReadPointer (channel, start), samples, length, mix, drive, gain, allFinite);
            }

            continue;
        }

        auto chunkPeak = 0.0f;
        float* out[steadyChannels] {};
        const float* finished[steadyChannels] {};

        for (int channel = 0; channel < numChannels; ++channel)
        {
            chunkPeak = juce::jmax (chunkPeak, finishChunk<Arithmetic> (runsWideLoops, wet.getReadPointer (channel, start), dry.getReadPointer (channel, start),
                                                                        chunk[channel], length, mix, drive, gain, allFinite));
            out[channel] = wet.getWritePointer (channel, start);
            finished[channel] = chunk[channel];
        }

        if (chunkPeak <= limiterCeiling)
            release (finished, out, numChannels, length);
        else
            limit (finished, out, numChannels, length);
    }
}

template <typename Arithmetic>
void Finish::processSampleBySample (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                                    bool fadingOut, bool& allFinite) noexcept
{
    float* const* out = wet.getArrayOfWritePointers();
    const float* const* in = dry.getArrayOfReadPointers();

    for (int i = 0; i < wet.getNumSamples(); ++i)
    {
        typeFade = fadingOut ? juce::jmax (0.0f, typeFade - fadeOutStep)
                             : juce::jmin (1.0f, typeFade + fadeInStep);

        const auto mix = biteSmoothed.getNextValue() * typeFade;
        const auto drive = 1.0f + 4.5f * toastSmoothed.getNextValue();   // 1 to 5.5
        const auto gain = outputGainSmoothed.getNextValue();
        const auto inverseDrive = 1.0f / drive;

        auto peak = 0.0f;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto y = Arithmetic::divide (mix * Arithmetic::tanh (drive * out[channel][i]), drive, inverseDrive)
                         + (1.0f - mix) * in[channel][i];
            // Checked after the gain: a finite but huge sample may overflow there.
            const auto scaled = y * gain;
            const auto finite = std::isfinite (scaled);
            allFinite = allFinite && finite;
            out[channel][i] = finite ? scaled : 0.0f;
            peak = juce::jmax (peak, std::abs (out[channel][i]));
        }

        const auto limiter = nextLimiterGain (peak);

        for (int channel = 0; channel < numChannels; ++channel)
            out[channel][i] *= limiter;
    }
}

template bool Finish::process<PlainArithmetic> (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&, int, bool) noexcept;
template bool Finish::process<FastArithmetic> (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&, int, bool) noexcept;
