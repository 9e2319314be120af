#pragma once

#include "Arithmetic.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The last steps of every sample: toast saturation, the bite crossfade back to the dry input,
    the output gain and a limiter that holds the peaks at -1 dBFS. The processed signal's fade
    for the change cycle (typeFade) is applied inside bite. */
class Finish
{
public:
    /** The three controls as the parameters hold them: toast and bite 0 to 1, output in dB. */
    struct Settings
    {
        float toast = 0.5f, bite = 0.5f, outputDecibels = 0.0f;
    };

    void prepare (double sampleRate, const Settings& start);
    /** Rests the smoothers at start, opens the limiter and brings the processed signal fully in. */
    void reset (const Settings& start) noexcept;
    /** Where the smoothers glide to from the next sample on. */
    void setTargets (const Settings& settings) noexcept;

    /** Mixes the wet block with the dry one in place over numChannels channels. While fadingOut
        the processed signal fades out, else in. Returns false when it had to replace a sample
        that was not finite. */
    template <typename Arithmetic = FastArithmetic>
    bool process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                  bool fadingOut) noexcept;

    float getTypeFade() const noexcept   { return typeFade; }

private:
    bool isSteady (bool fadingOut, int numChannels) const noexcept;
    /** Processes a block in which nothing glides and the processed signal is fully in. */
    template <typename Arithmetic>
    void processSteadily (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                          bool& allFinite) noexcept;
    template <typename Arithmetic>
    void processSampleBySample (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels,
                                bool fadingOut, bool& allFinite) noexcept;
    /** Moves the limiter on by one sample whose largest magnitude over the channels is peak;
        returns its gain for that sample. */
    float nextLimiterGain (float peak) noexcept;
    /** The limiter over finished samples, one by one, into out. */
    void limit (const float* const* finished, float* const* out, int numChannels, int length) noexcept;
    /** The limiter over finished samples that are all under the ceiling: the gain can only recover. */
    void release (const float* const* finished, float* const* out, int numChannels, int length) noexcept;

    juce::SmoothedValue<float> toastSmoothed, biteSmoothed, outputGainSmoothed;
    float limiterRelease = 0.999f;
    float limiterGain = 1.0f;
    bool runsWideLoops = false;   // the fast chunks in AVX2 registers
    float typeFade = 1.0f;
    float fadeInStep = 0.0f, fadeOutStep = 0.0f;
};
