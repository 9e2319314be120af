#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Audio with the rate it was recorded at. */
struct AudioClip
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 48000.0;
};

/** Reads a WAV, AIFF or FLAC file of one or two channels. */
juce::Result readAudioFile (const juce::File& file, AudioClip& clip);

/** Checks, before any work is done, that `target` names a format we write, in a folder we can write to. */
juce::Result checkOutputFile (const juce::File& target);

/** Writes 24-bit audio in the format the file's extension names. The data goes to a temporary
    file beside the target and replaces the target only once complete, so a failure never leaves
    a partial file behind. */
juce::Result writeAudioFile (const juce::File& target, const AudioClip& clip);

/** The clip at another sample rate. */
AudioClip resampled (const AudioClip& clip, double newSampleRate);

/** Peak and RMS level of a buffer over all its channels, in decibels relative to full scale. */
struct Levels
{
    float peakDecibels = -100.0f, rmsDecibels = -100.0f;
};

Levels measureLevels (const juce::AudioBuffer<float>& buffer);

/** "name.wav" in quotes, as messages show files. */
juce::String quoted (const juce::File& file);
