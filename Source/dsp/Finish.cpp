#include "Finish.h"

void Finish::prepare (double sampleRate, const Settings& start)
{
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

template <typename Arithmetic>
bool Finish::process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                      bool fadingOut) noexcept
{
    constexpr float limiterCeiling = 0.89125097f; // -1 dBFS

    float* const* out = wet.getArrayOfWritePointers();
    const float* const* in = dry.getArrayOfReadPointers();
    auto allFinite = true;

    for (int i = 0; i < wet.getNumSamples(); ++i)
    {
        typeFade = fadingOut ? juce::jmax (0.0f, typeFade - fadeOutStep)
                             : juce::jmin (1.0f, typeFade + fadeInStep);

        const auto mix = biteSmoothed.getNextValue() * typeFade;
        const auto drive = 1.0f + 4.5f * toastSmoothed.getNextValue();   // 1 to 5.5
        const auto gain = outputGainSmoothed.getNextValue();

        auto peak = 0.0f;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto y = mix * Arithmetic::tanh (drive * out[channel][i]) / drive + (1.0f - mix) * in[channel][i];
            // Checked after the gain: a finite but huge sample may overflow there.
            const auto scaled = y * gain;
            const auto finite = std::isfinite (scaled);
            allFinite = allFinite && finite;
            out[channel][i] = finite ? scaled : 0.0f;
            peak = juce::jmax (peak, std::abs (out[channel][i]));
        }

        const auto target = peak > limiterCeiling ? limiterCeiling / peak : 1.0f;
        limiterGain = limiterGain > target ? target : target + (limiterGain - target) * limiterRelease;

        for (int channel = 0; channel < numChannels; ++channel)
            out[channel][i] *= limiterGain;
    }

    return allFinite;
}

template bool Finish::process<PlainArithmetic> (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&, int, bool) noexcept;
template bool Finish::process<FastArithmetic> (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&, int, bool) noexcept;
