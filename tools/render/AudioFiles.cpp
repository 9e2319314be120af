/*
 * Reads, checks, writes, resamples and measures audio clips. readAudioFile finds the format from
 * the file's content through a shared format manager. It rejects anything that is not mono or
 * stereo, not at 8000 to 384000 Hz, or that declares more frames than the file's size could hold,
 * and then reads the whole file into the clip. checkOutputFile vets a target by its extension and
 * its folder. writeAudioFile repeats that check and gives the stream from writeFileSafely to a
 * 24-bit writer. resampled runs a windowed-sinc interpolator over each channel, and measureLevels
 * reports peak and RMS in decibels.
 */
#include "AudioFiles.h"
#include "FileOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
    const juce::String readableFormats = "WAV, AIFF or FLAC";

    /** The format a file's extension names, or null. */
    std::unique_ptr<juce::AudioFormat> formatForExtension (const juce::File& file)
    {
        // Lowercased so that ".WAV" and ".Wav" match as well.
        const auto extension = file.getFileExtension().toLowerCase();

        if (extension == ".wav")                          return std::make_unique<juce::WavAudioFormat>();
        if (extension == ".aif" || extension == ".aiff")  return std::make_unique<juce::AiffAudioFormat>();
        if (extension == ".flac")                         return std::make_unique<juce::FlacAudioFormat>();

        // An empty pointer means the extension is not one we write, and checkOutputFile refuses
        // the name on that basis.
        return {};
    }

    // Both bounds are inclusive, as readAudioFile compares with >= and <=.
    constexpr double lowestSampleRate = 8000.0, highestSampleRate = 384000.0;

    /** The most sample frames a file of this size can really hold. An uncompressed frame takes its
        full size; a FLAC frame holds at most 65535 samples and takes at least 8 bytes. */
    juce::int64 mostFramesIn (const juce::AudioFormatReader& reader, juce::int64 fileSize)
    {
        // FLAC is recognised by comparing format names. For example, an 800-byte file allows 100 ×
        // 65535 = 6553500 frames.
        if (reader.getFormatName() == juce::FlacAudioFormat().getFormatName())
            return fileSize / 8 * 65535;

        // For stereo 24-bit audio this is 2 × 24 / 8 = 6 bytes. jmax keeps the divisor at least 1
        // when bitsPerSample is below 8. The header's bytes count towards fileSize, so the bound
        // errs on the generous side.
        const auto bytesPerFrame = juce::jmax (1, (int) reader.numChannels * (int) reader.bitsPerSample / 8);
        return fileSize / bytesPerFrame;
    }

    juce::AudioFormatManager& getReadableFormats()
    {
        // A function-local static, so every call shares one manager; WAV is registered as its
        // default format.
        static juce::AudioFormatManager manager;

        // Registering only when the manager is empty adds the three formats once, on the first
        // call.
        if (manager.getNumKnownFormats() == 0)
        {
            manager.registerFormat (new juce::WavAudioFormat(), true);
            manager.registerFormat (new juce::AiffAudioFormat(), false);
            manager.registerFormat (new juce::FlacAudioFormat(), false);
        }

        return manager;
    }
}

juce::Result readAudioFile (const juce::File& file, AudioClip& clip)
{
    // Tells a folder apart from a path that does not exist.
    if (! file.existsAsFile())
        return juce::Result::fail ("cannot read " + quoted (file) + ": "
                                   + (file.isDirectory() ? "it is a folder" : "no such file"));

    auto stream = file.createInputStream();

    // A stream that cannot be opened for an existing file is reported as a permission problem.
    if (stream == nullptr)
        return juce::Result::fail ("cannot read " + quoted (file) + ": permission denied");

    // Judged by content, not by the name's extension.
    std::unique_ptr<juce::AudioFormatReader> reader (getReadableFormats().createReaderFor (std::move (stream)));

    // Null when none of WAV, AIFF or FLAC recognises the content.
    if (reader == nullptr)
        return juce::Result::fail (quoted (file) + " is not a " + readableFormats + " audio file");

    const auto numChannels = (int) reader->numChannels;

    // Files with zero or more than two channels are refused.
    if (numChannels < 1 || numChannels > 2)
        return juce::Result::fail (quoted (file) + " has " + juce::String (numChannels)
                                   + " channels; only mono and stereo files can be rendered");

    // Written as a negated in-range test, so a NaN rate also fails, because every comparison with
    // NaN is false.
    if (! (reader->sampleRate >= lowestSampleRate && reader->sampleRate <= highestSampleRate))
        return juce::Result::fail (quoted (file) + " has a sample rate of " + juce::String (reader->sampleRate)
                                   + " Hz; only 8000 to 384000 Hz can be rendered");

    // A damaged header may claim gigabytes: believe it only as far as the file's size allows.
    if (reader->lengthInSamples < 0 || reader->lengthInSamples > mostFramesIn (*reader, file.getSize()))
        return juce::Result::fail (quoted (file) + " is damaged: its header declares more audio than the file holds");

    // Bounding the length here means the cast to int below cannot truncate it.
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2)
        return juce::Result::fail (quoted (file) + " is too long to render in one piece");

    const auto length = (int) reader->lengthInSamples;
    clip.sampleRate = reader->sampleRate;
    // Sizes the buffer to exactly the file's channels and length.
    clip.samples.setSize (numChannels, length);

    // Reads from frame 0. The left channel of the reader is always used, and the right one only
    // for stereo files.
    if (! reader->read (&clip.samples, 0, length, 0, true, numChannels > 1))
        return juce::Result::fail ("cannot read the audio of " + quoted (file) + ": the file is damaged");

    return juce::Result::ok();
}

juce::Result checkOutputFile (const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    // The extension is checked first, so a wrong name is reported before any problem with the
    // folder.
    if (formatForExtension (target) == nullptr)
        return juce::Result::fail ("cannot write " + quoted (target) + ": name it .wav, .aif, .aiff or .flac");

    if (target.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": it is a folder");

    // Catches a parent path that exists but is a regular file.
    if (folder.existsAsFile())
        return juce::Result::fail ("cannot write " + quoted (target) + ": " + quoted (folder) + " is a file, not a folder");

    if (! folder.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": the folder " + quoted (folder)
                                   + " does not exist");

    if (! folder.hasWriteAccess())
        return juce::Result::fail ("cannot write " + quoted (target) + ": the folder is not writable");

    return juce::Result::ok();
}

juce::Result writeAudioFile (const juce::File& target, const AudioClip& clip)
{
    // Checked again here, since a caller may write without calling checkOutputFile first.
    if (auto checked = checkOutputFile (target); checked.failed())
        return checked;

    return writeFileSafely (target, [&clip, &target] (std::unique_ptr<juce::FileOutputStream> stream)
    {
        const auto format = formatForExtension (target);
        const auto numChannels = clip.samples.getNumChannels();
        // 24 bits per sample, with no metadata and quality option 0. On failure the stream is
        // still owned by the lambda's unique_ptr.
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), clip.sampleRate,
                                                                                  (unsigned int) numChannels,
                                                                                  24, {}, 0));
        // A null writer means the format refused this channel count or sample rate.
        if (writer == nullptr)
            return juce::Result::fail ("the format does not take " + juce::String (numChannels) + " channels at "
                                       + juce::String (clip.sampleRate) + " Hz");

        // The writer owns the stream from here, and closes it when it goes.
        stream.release();

        // Writes every sample of every channel in the clip.
        if (! writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples()))
            return juce::Result::fail ("the disk refused the data");

        return juce::Result::ok();
    });
}

AudioClip resampled (const AudioClip& clip, double newSampleRate)
{
    // An exact match returns a plain copy, with no interpolation.
    if (clip.sampleRate == newSampleRate)
        return clip;

    // Input samples per output sample. Going from 44100 to 48000 Hz gives 0.91875, so 1000 input
    // samples become ceil(1088.4) = 1089 output samples.
    const auto ratio = clip.sampleRate / newSampleRate;
    const auto inputLength = clip.samples.getNumSamples();
    const auto outputLength = (int) std::ceil (inputLength / ratio);

    AudioClip result;
    result.sampleRate = newSampleRate;
    result.samples.setSize (clip.samples.getNumChannels(), outputLength);

    // The interpolator reads ahead of the sample it outputs, so feed it a padded copy.
    juce::AudioBuffer<float> padded (1, inputLength + 64);

    for (int channel = 0; channel < clip.samples.getNumChannels(); ++channel)
    {
        // Clearing keeps the 64 padding samples after the copied channel at zero.
        padded.clear();
        padded.copyFrom (0, 0, clip.samples, channel, 0, inputLength);
        // A fresh interpolator for each channel, so history from the previous channel does not
        // carry over.
        juce::WindowedSincInterpolator interpolator;
        // Advances ratio input samples for each output sample, for outputLength outputs.
        interpolator.process (ratio, padded.getReadPointer (0), result.samples.getWritePointer (channel), outputLength);
    }

    return result;
}

Levels measureLevels (const juce::AudioBuffer<float>& buffer)
{
    // Accumulated in double so long buffers do not lose precision.
    double sumOfSquares = 0.0;
    float peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The peak is the largest absolute sample across all channels.
            peak = juce::jmax (peak, std::abs (samples[i]));
            sumOfSquares += (double) samples[i] * samples[i];
        }
    }

    // jmax avoids division by zero for an empty buffer. The RMS is then 0 and reads as the -100 dB
    // floor.
    const auto count = juce::jmax (1, buffer.getNumChannels() * buffer.getNumSamples());
    // The -100 dB floor makes silence read the same as the defaults in Levels.
    return { juce::Decibels::gainToDecibels (peak, -100.0f),
             juce::Decibels::gainToDecibels ((float) std::sqrt (sumOfSquares / count), -100.0f) };
}
