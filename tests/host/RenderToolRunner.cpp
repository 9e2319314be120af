/*
 * Runs vortelin-render as a separate process and reads and writes the audio files the render tests
 * use. runRenderTool starts the tool with the given arguments, captures one output stream and the
 * exit code. expectRefusal builds on it to check a failed run's single-line message. writeAudio
 * and readAudio pass their streams to JUCE's writers and readers and report problems as test
 * failures. countEverythingUnder lets a test compare a folder before and after a run.
 */
#include "RenderToolRunner.h"

namespace hostTests
{
    ProcessResult runRenderTool (const juce::StringArray& arguments, bool readStdErr)
    {
        // The VORTELIN_RENDER environment variable, when set, replaces the built-in path; the tool
        // comes first so the arguments follow as its argv.
        juce::StringArray command { juce::SystemStats::getEnvironmentVariable ("VORTELIN_RENDER", VORTELIN_RENDER_PATH) };
        command.addArray (arguments);

        juce::ChildProcess process;
        ProcessResult result;

        // When the tool cannot start, the result keeps exit code -1 and empty output, so a
        // caller's check for a zero exit fails.
        if (! process.start (command, readStdErr ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
            return result;

        // Output is drained before waiting, so a tool that writes a lot is not left blocked on a
        // full pipe.
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (120000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    void writeAudio (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // FileOutputStream appends to an existing file, so an old file would otherwise keep its
        // bytes ahead of the new audio.
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        // 24 bits per sample, no metadata and quality option 0.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                                 (unsigned int) audio.getNumChannels(),
                                                                                 24, {}, 0));
        ASSERT_NE (writer, nullptr) << file.getFullPathName();
        // Once the writer exists it owns the stream; on failure the assertion returns first and
        // the unique_ptr frees the stream.
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    ReadAudio readAudio (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ReadAudio result;

        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << file.getFullPathName();
            return result;
        }

        result.sampleRate = reader->sampleRate;
        result.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&result.samples, 0, (int) reader->lengthInSamples, 0, true, true);
        return result;
    }

    void expectRefusal (const juce::StringArray& arguments, const juce::String& says)
    {
        const auto what = arguments.joinIntoString (" ");
        const auto result = runRenderTool (arguments);

        EXPECT_NE (result.exitCode, 0) << what;
        EXPECT_TRUE (result.output.startsWith ("vortelin-render: ")) << what << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (says)) << what << "\n" << result.output;
        // trimEnd drops the final newline, so a one-line message holds no '\n' at all.
        EXPECT_EQ (result.output.trimEnd().indexOfChar ('\n'), -1) << "more than one line: " << result.output;
    }

    int countEverythingUnder (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no).size();
    }
}
