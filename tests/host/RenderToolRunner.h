#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

/** vortelin-render run as a user runs it (a separate process), and the audio files it reads and writes. */
namespace hostTests
{
    struct ProcessResult
    {
        int exitCode = -1;
        juce::String output;
    };

    /** Runs the tool and collects what it printed on stderr, or on stdout. */
    ProcessResult runRenderTool (const juce::StringArray& arguments, bool readStdErr = true);

    /** Runs the tool with arguments it must refuse: a non-zero exit and one line on stderr, naming
        the tool and containing `says`. */
    void expectRefusal (const juce::StringArray& arguments, const juce::String& says);

    /** Writes 24-bit audio in the given format; fails the calling test when the format refuses it. */
    void writeAudio (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate);

    struct ReadAudio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    /** Reads a WAV, AIFF or FLAC file; fails the calling test when it cannot. */
    ReadAudio readAudio (const juce::File& file);

    /** Every file and folder under `folder`, to show that a refused command wrote nothing. */
    int countEverythingUnder (const juce::File& folder);
}
