#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

/** Pictures of audio for the demo's cards: a waveform and a spectrogram on a shared time axis.
    `visibleLength` samples span the picture's width, so a dry clip and its longer processed
    version line up; samples beyond the buffer's end count as silence. */
namespace audioPictures
{
    struct WaveformColours
    {
        juce::Colour peaks, body, centre;
    };

    /** The quietest level a waveform shows: its height is in decibels, so that quiet tails show. */
    inline constexpr float waveformFloorDecibels = -42.0f;

    /** Min-max peaks of each pixel column, with the RMS level drawn over them as a brighter body,
        on a decibel scale from waveformFloorDecibels at the centre line to full scale at the
        edges. Stereo shows the left channel in the upper half and the right in the lower. */
    void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, const juce::AudioBuffer<float>& audio,
                       int visibleLength, const WaveformColours& colours);

    /** The range of levels the spectrogram's colours cover. */
    inline constexpr float quietestDecibels = -96.0f;
    inline constexpr float loudestDecibels = -6.0f;

    /** Frequencies on a logarithmic scale from low (bottom) to high (top), the same for every
        picture at a sample rate. */
    struct FrequencyScale
    {
        explicit FrequencyScale (double sampleRate);

        /** 0 at the top of the picture, 1 at the bottom. */
        float proportionFromTop (float frequency) const;
        float frequencyAt (float proportionFromTop) const;

        float lowest = 30.0f, highest = 20000.0f;
    };

    /** Short-time spectrum of the channels' mix, one analysis frame per pixel column, levels
        relative to a full-scale sine, coloured with `colourForLevel`. */
    juce::Image makeSpectrogram (const juce::AudioBuffer<float>& audio, double sampleRate,
                                 int visibleLength, int width, int height);

    /** The colour of a level between 0 (quietestDecibels and below) and 1 (loudestDecibels and above). */
    juce::Colour colourForLevel (float proportion);
}
