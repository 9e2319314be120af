// The exact output of the effect's plain arithmetic, bit for bit, recorded once and held fixed:
// every recipe, every bread type x bread mode x filling type, and the fade-and-clear cycle across
// split host blocks, at 44.1 and 96 kHz. The plain engine is run exactly as the processor runs its
// engine; the fast engine the plug-in plays is held to the plain one by the engine tests.
//
// The expected fingerprints live in characterisation.txt beside this file. They are what the
// code gave when they were recorded; a change in any of them means a change in sound. To record
// them again after a deliberate change of sound:
//   VORTELIN_RECORD_CHARACTERISATION=1 build/tests/vortelin-tests --gtest_filter='*Characterisation*'

#include "ProcessorTestHelpers.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace vortelinTests;

namespace
{
    constexpr int blockSize = 256;

    /** FNV-1a over the bit patterns of every sample, channel after channel. */
    juce::uint64 fingerprint (const juce::AudioBuffer<float>& audio)
    {
        juce::uint64 hash = 14695981039346656037ull;

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        {
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                juce::uint32 bits;
                const auto sample = audio.getSample (channel, i);
                std::memcpy (&bits, &sample, sizeof (bits));

                for (int byte = 0; byte < 4; ++byte)
                    hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 1099511628211ull;
            }
        }

        return hash;
    }

    using Fingerprints = std::map<std::string, juce::uint64>;

    const juce::File fingerprintFile { VORTELIN_CHARACTERISATION_FILE };

    Fingerprints readFingerprints (const juce::File& file)
    {
        Fingerprints fingerprints;
        std::ifstream in (file.getFullPathName().toStdString());
        std::string line;

        while (std::getline (in, line))
        {
            std::istringstream fields (line);
            std::string name;
            juce::uint64 value;

            if (std::getline (fields, name, '\t') && fields >> std::hex >> value)
                fingerprints[name] = value;
        }

        return fingerprints;
    }

    /** Compares with the recorded fingerprints, or records them when asked to. */
    void expectRecorded (const Fingerprints& measured)
    {
        if (std::getenv ("VORTELIN_RECORD_CHARACTERISATION") != nullptr)
        {
            auto recorded = readFingerprints (fingerprintFile);
            for (const auto& [name, value] : measured)
                recorded[name] = value;

            std::ofstream out (fingerprintFile.getFullPathName().toStdString());
            for (const auto& [name, value] : recorded)
                out << name << '\t' << std::hex << value << '\n';

            return;
        }

        const auto expected = readFingerprints (fingerprintFile);

        for (const auto& [name, value] : measured)
        {
            const auto found = expected.find (name);
            ASSERT_NE (found, expected.end()) << "no recorded fingerprint for " << name;
            EXPECT_EQ (value, found->second) << name;
        }
    }

    /** The processor's engine on plain arithmetic, fed as the processor feeds it: the parameters
        read once per host block, and host blocks longer than prepared for split into pieces. */
    struct PlainEngine
    {
        PlainEngine (VortelinAudioProcessor& processorToRead, double rate)
            : processor (processorToRead)
        {
            engine.prepare (rate, blockSize, 2, engineValues (processor));
        }

        void processHostBlock (juce::AudioBuffer<float>& block)
        {
            const auto values = engineValues (processor);

            for (int start = 0; start < block.getNumSamples(); start += blockSize)
            {
                juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), block.getNumChannels(), start,
                                                juce::jmin (blockSize, block.getNumSamples() - start));
                engine.process<PlainArithmetic> (piece, values);
            }
        }

        VortelinAudioProcessor& processor;
        AudioEngine engine;
    };

    juce::AudioBuffer<float> render (VortelinAudioProcessor& processor, double rate, double seconds, int hostBlockSize)
    {
        PlainEngine plain (processor, rate);
        auto audio = makeNoise (2, (int) (rate * seconds), 0.7f, 17);

        for (int start = 0; start < audio.getNumSamples(); start += hostBlockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (hostBlockSize, audio.getNumSamples() - start));
            plain.processHostBlock (block);
        }

        return audio;
    }

    std::string rateName (double rate)   { return rate == 44100.0 ? "44k1" : "96k"; }

    class Characterisation : public testing::TestWithParam<double> {};
}

TEST_P (Characterisation, EveryRecipe)
{
    const auto rate = GetParam();
    Fingerprints measured;

    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
    {
        VortelinAudioProcessor processor;
        processor.applyPreset (recipe);
        measured[rateName (rate) + " recipe " + std::to_string (recipe)] = fingerprint (render (processor, rate, 0.5, blockSize));
    }

    expectRecorded (measured);
}

TEST_P (Characterisation, EveryTypeAndMode)
{
    const auto rate = GetParam();
    Fingerprints measured;

    for (int bread = 0; bread < 13; ++bread)
    {
        for (int mode = 0; mode < 3; ++mode)
        {
            for (int filling = 0; filling < 9; ++filling)
            {
                VortelinAudioProcessor processor;
                setParameters (processor, { { "breadType", (float) bread }, { "breadMode", (float) mode }, { "fillingType", (float) filling },
                                            { "left1", 0.11f }, { "left2", 0.62f }, { "left3", 0.74f },
                                            { "right1", 0.23f }, { "right2", 0.27f }, { "right3", 0.45f },
                                            { "fill1", 0.12f }, { "fill2", 0.49f }, { "fill3", 0.36f }, { "fill4", 0.77f },
                                            { "toast", 0.33f }, { "bite", 0.61f }, { "output", -1.5f } });

                const auto name = rateName (rate) + " bread " + std::to_string (bread) + " mode " + std::to_string (mode)
                                  + " filling " + std::to_string (filling);
                measured[name] = fingerprint (render (processor, rate, 0.2, blockSize));
            }
        }
    }

    expectRecorded (measured);
}

TEST_P (Characterisation, TheFadeAndClearCycleAcrossSplitBlocks)
{
    const auto rate = GetParam();

    // Host blocks of 1000 samples are split into the 256 prepared for; a recipe change in the
    // middle fades out, clears and fades back in across those pieces.
    VortelinAudioProcessor processor;
    processor.applyPreset (1);
    PlainEngine plain (processor, rate);

    auto audio = makeNoise (2, (int) (rate * 0.4), 0.7f, 23);

    for (int start = 0, piece = 0; start < audio.getNumSamples(); start += 1000, ++piece)
    {
        if (piece == 5)
            processor.applyPreset (9);

        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (1000, audio.getNumSamples() - start));
        plain.processHostBlock (block);
    }

    expectRecorded ({ { rateName (rate) + " fade and clear", fingerprint (audio) } });
}

INSTANTIATE_TEST_SUITE_P (Rates, Characterisation, testing::Values (44100.0, 96000.0),
                          [] (const auto& rate) { return rateName (rate.param); });
