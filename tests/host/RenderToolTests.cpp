// vortelin-render run as a user runs it: a separate process, judged by its files, its exit code
// and what it prints.

#include "HostedBundle.h"
#include "RenderToolRunner.h"

namespace
{
    using namespace hostTests;

    // Each test gets its own temporary folder holding input.wav: 22050 frames of stereo noise at
    // 44100 Hz, half a second.
    class RenderTool : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The temporary file's name is used as a folder that every file in the test goes into.
            ASSERT_TRUE (folder.getFile().createDirectory().wasOk());
            wav = folder.getFile().getChildFile ("input.wav");
            juce::WavAudioFormat format;
            writeAudio (wav, format, hostTests::makeNoise (2, 22050, 0.25f, 3), 44100.0);
        }

        juce::File file (const juce::String& name) const   { return folder.getFile().getChildFile (name); }

        /** A 16-bit stereo WAV file written byte by byte, so that its header can say anything:
            44 bytes of header and numDataBytes of silence, whatever the data chunk declares. */
        juce::File handWrittenWav (const juce::String& name, juce::uint32 sampleRate, juce::uint32 numDataBytes,
                                   juce::uint32 declaredDataBytes) const
        {
            juce::MemoryOutputStream out;
            out.write ("RIFF", 4);
            // The RIFF size counts the bytes really written (36 header bytes after this field plus
            // the data), so only the data chunk's own size can disagree with the file.
            out.writeInt ((int) (36 + numDataBytes));
            out.write ("WAVEfmt ", 8);
            out.writeInt (16);
            out.writeShort (1);                            // PCM
            out.writeShort (2);                            // channels
            out.writeInt ((int) sampleRate);
            // Two channels of 16 bits make 4 bytes per frame, so 44100 Hz gives 176400 bytes per
            // second.
            out.writeInt ((int) (sampleRate * 4));         // bytes per second
            out.writeShort (4);                            // bytes per frame
            out.writeShort (16);                           // bits per sample
            out.write ("data", 4);
            // This size may differ from numDataBytes: a header can claim far more audio than the
            // 44 + numDataBytes bytes the file holds.
            out.writeInt ((int) declaredDataBytes);
            out.writeRepeatedByte (0, numDataBytes);

            const auto target = file (name);
            target.replaceWithData (out.getData(), out.getDataSize());
            return target;
        }

        juce::TemporaryFile folder;
        juce::File wav;
    };
}

TEST_F (RenderTool, ListsWhatTheHostSees)
{
    // --list prints on stdout, so stdout is read instead of stderr.
    const auto result = runRenderTool ({ "--list" }, false);
    ASSERT_EQ (result.exitCode, 0) << result.output;

    // The tail of 4 s, zero latency, both accepted layouts and the sixteen programs starting at
    // the first are what a host sees of the plug-in.
    for (const auto* text : { "The Vortelin", "Dunmarrow Audio", "1.0.0", "Fx", "4.000 s", "0 samples",
                              "mono -> mono", "stereo -> stereo", "parameters (", "programs (16, current 0)" })
        EXPECT_TRUE (result.output.contains (text)) << text << "\n" << result.output;

    // Two spaces before and one after each name, so it matches as a listed entry rather than as
    // part of a longer word.
    for (const auto& name : hostTests::parameterNames)
        EXPECT_TRUE (result.output.contains ("  " + name + " ")) << name;

    for (const auto& name : hostTests::recipeNames)
        EXPECT_TRUE (result.output.contains (name)) << name;
}

TEST_F (RenderTool, RendersWavAiffAndFlacAtTheirOwnRateAndChannelCount)
{
    juce::WavAudioFormat wavFormat;
    juce::AiffAudioFormat aiffFormat;
    juce::FlacAudioFormat flacFormat;

    struct Case { juce::AudioFormat* format; const char* name; int numChannels; double sampleRate; };
    const Case cases[] {
        { &wavFormat,  "mono.wav",    1, 44100.0 },
        { &aiffFormat, "stereo.aiff", 2, 48000.0 },
        { &flacFormat, "stereo.flac", 2, 96000.0 },
    };

    constexpr double inputSeconds = 0.25, tailSeconds = 0.5;

    for (const auto& c : cases)
    {
        // Input lengths follow each file's rate, e.g. 0.25 × 96000 = 24000 frames for the FLAC
        // case.
        const auto inputLength = (int) (inputSeconds * c.sampleRate);
        writeAudio (file (c.name), *c.format, hostTests::makeNoise (c.numChannels, inputLength, 0.25f, 11), c.sampleRate);

        // Every render goes to a WAV file whatever the input's format, e.g. "out-stereo.aiff.wav".
        const auto out = file (juce::String ("out-") + c.name + ".wav");
        const auto result = runRenderTool ({ "--in", file (c.name).getFullPathName(), "--out", out.getFullPathName(),
                                             "--recipe", "quiet deli", "--tail", juce::String (tailSeconds) });
        ASSERT_EQ (result.exitCode, 0) << c.name << ": " << result.output;

        const auto rendered = readAudio (out);
        EXPECT_EQ (rendered.sampleRate, c.sampleRate) << c.name;
        EXPECT_EQ (rendered.samples.getNumChannels(), c.numChannels) << c.name;
        // Output length is input plus tail at the input's own rate: at 44100 Hz, 11025 + 22050 =
        // 33075 frames.
        EXPECT_EQ (rendered.samples.getNumSamples(), inputLength + (int) (tailSeconds * c.sampleRate)) << c.name;
    }
}

TEST_F (RenderTool, SettingsGivenAfterARecipeHoldForTheWholeRender)
{
    // With bite at 0 the output is the input times the output gain (0 dB), so the file comes back
    // sample for sample, unless the recipe's own bite returns part-way through.
    const auto out = file ("dry.wav");
    // A tail of 0 keeps the length equal to the input's, and 64-sample blocks make the render
    // cross many block boundaries, where a recipe value coming back would show.
    const auto result = runRenderTool ({ "--in", wav.getFullPathName(), "--out", out.getFullPathName(), "--recipe", "quiet deli",
                                         "--set", "bite=0", "--tail", "0", "--block", "64" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto input = readAudio (wav);
    const auto rendered = readAudio (out);
    ASSERT_EQ (rendered.samples.getNumSamples(), input.samples.getNumSamples());

    // Samples must match exactly, not within a tolerance, because any processing left in place
    // would change them.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.samples.getNumSamples(); ++i)
            ASSERT_EQ (rendered.samples.getSample (channel, i), input.samples.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}

TEST_F (RenderTool, TheTailDefaultsToThePluginsFourSecondsAndTheRateCanBeChanged)
{
    const auto out = file ("resampled.wav");
    // No --tail is given, so the tool uses the plug-in's own tail.
    const auto result = runRenderTool ({ "--in", wav.getFullPathName(), "--out", out.getFullPathName(),
                                         "--sample-rate", "48000" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    // Half a second of input at 44.1 kHz becomes half a second at 48 kHz, then four seconds of tail.
    const auto rendered = readAudio (out);
    EXPECT_EQ (rendered.sampleRate, 48000.0);
    // 22050 frames at 44100 Hz become 24000 at 48000 Hz; the one-frame tolerance allows for
    // rounding in the resampled length.
    EXPECT_NEAR (rendered.samples.getNumSamples(), 24000 + 4 * 48000, 1);
}

TEST_F (RenderTool, RendersTheBuiltInTestSignalWithoutAnInputFile)
{
    const auto out = file ("signal.wav");
    // With no --in, --seconds sets the signal's length: 1 s of signal plus 0.5 s of tail.
    const auto result = runRenderTool ({ "--test-signal", "--seconds", "1", "--tail", "0.5", "--out", out.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto rendered = readAudio (out);
    EXPECT_EQ (rendered.samples.getNumChannels(), 2);
    // The rate is taken from the file, since the command sets none.
    EXPECT_EQ (rendered.samples.getNumSamples(), (int) (1.5 * rendered.sampleRate));
    // A peak above 0.01 shows the signal was not silence.
    EXPECT_GT (rendered.samples.getMagnitude (0, rendered.samples.getNumSamples()), 0.01f);
}

TEST_F (RenderTool, RefusesBadInputWithOneLineAndLeavesNoOutput)
{
    const auto textFile = file ("notes.txt");
    textFile.replaceWithText ("not audio");

    juce::WavAudioFormat wavFormat;
    const auto surround = file ("surround.wav");
    // Three channels, more than the mono or stereo the plug-in accepts.
    writeAudio (surround, wavFormat, hostTests::makeNoise (3, 4410, 0.1f, 5), 44100.0);

    // A folder named like a VST3 bundle but empty, so it exists yet cannot load.
    const auto notABundle = file ("empty.vst3");
    ASSERT_TRUE (notABundle.createDirectory().wasOk());

    const auto out = file ("out.wav").getFullPathName();
    const auto in = wav.getFullPathName();

    // Each rate gets its own file: 4000 bytes of data, 1000 stereo frames, with a true data size.
    const auto wavAt = [this] (juce::uint32 rate) { return handWrittenWav (juce::String (rate) + ".wav", rate, 4000, 4000).getFullPathName(); };
    // 60 bytes of data, 15 frames, under a header that may claim close to 4 GB.
    const auto wavClaiming = [this] (juce::uint32 dataBytes) { return handWrittenWav ("claims.wav", 44100, 60, dataBytes).getFullPathName(); };

    struct Case { juce::StringArray arguments; const char* says; };
    // Rates 7999 and 384001 sit one step outside the accepted 8000 to 384000 Hz, and 2000000000
    // far outside it.
    const Case cases[] {
        { { "--in", file ("missing.wav").getFullPathName(), "--out", out }, "no such file" },
        { { "--in", textFile.getFullPathName(), "--out", out },             "is not a WAV, AIFF or FLAC audio file" },
        { { "--in", surround.getFullPathName(), "--out", out },             "has 3 channels" },
        { { "--in", wavAt (1), "--out", out },                              "sample rate of 1 Hz" },
        { { "--in", wavAt (30), "--out", out },                             "sample rate of 30 Hz" },
        { { "--in", wavAt (7999), "--out", out },                           "only 8000 to 384000 Hz" },
        { { "--in", wavAt (384001), "--out", out },                         "only 8000 to 384000 Hz" },
        { { "--in", wavAt (2000000000), "--out", out },                     "only 8000 to 384000 Hz" },
        { { "--in", wavClaiming (0xFFFFFFF0), "--out", out },               "declares more audio than the file holds" },
        { { "--in", wavClaiming (0xFFFFFFFF), "--out", out },               "declares more audio than the file holds" },
        { { "--in", in, "--out", out, "--recipe", "burnt toast" },          "unknown recipe \"burnt toast\"" },
        { { "--in", in, "--out", out, "--recipe", "16" },                   "unknown recipe \"16\"" },
        { { "--in", in, "--out", out, "--set", "crust=0.5" },               "unknown parameter \"crust\"" },
        { { "--in", in, "--out", out, "--set", "left1=1.5" },               "out of range" },
        { { "--in", in, "--out", out, "--set", "output=-30" },              "out of range" },
        { { "--in", in, "--out", out, "--set", "breadType=bagel" },         "is not a value of Bread type" },
        { { "--in", in, "--out", out, "--set", "toast=lots" },              "is not a number" },
        { { "--in", in, "--out", file ("no/such/folder/out.wav").getFullPathName() }, "does not exist" },
        { { "--in", in, "--out", textFile.getChildFile ("out.wav").getFullPathName() }, "is a file, not a folder" },
        { { "--in", in, "--out", file ("out.mp3").getFullPathName() },      "name it .wav, .aif, .aiff or .flac" },
        { { "--in", in, "--out", out, "--plugin", notABundle.getFullPathName() }, "does not load as a VST3 plug-in" },
        { { "--in", in, "--out", out, "--plugin", file ("gone.vst3").getFullPathName() }, "no plug-in bundle at" },
        { { "--in", in },                                                   "give --out" },
        { { "--in", in, "--out", out, "--block", "many" },                  "--block takes a number" },
        { { "--frobnicate" },                                               "unknown option --frobnicate" },
        { {},                                                               "nothing to do" },
    };

    // Counted after every input file, the hand-written WAV files included, is in place, so only
    // what the tool writes can change the count.
    const auto filesBefore = countEverythingUnder (folder.getFile());

    // Each case runs the tool as a separate process and must fail on its own.
    for (const auto& c : cases)
        expectRefusal (c.arguments, c.says);

    // Nothing written: no output file and no temporary file left beside it.
    EXPECT_EQ (countEverythingUnder (folder.getFile()), filesBefore);
}
