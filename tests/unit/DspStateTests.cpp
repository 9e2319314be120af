#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

TEST (DspState, LineLengthsFollowTheSampleRate)
{
    struct Case { double rate; size_t longLength, shortLength; };
    const Case cases[] { { 8000.0, 32000, 808 }, { 44100.0, 176400, 4418 }, { 48000.0, 192000, 4808 }, { 96000.0, 384000, 9608 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        VortelinAudioProcessor processor;
        processor.prepareToPlay (c.rate, 512);

        for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
        {
            EXPECT_EQ (stage->delayLeft.size(), c.longLength);
            EXPECT_EQ (stage->delayRight.size(), c.longLength);
        }

        for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
        {
            EXPECT_EQ (state->bufferLeft.size(), c.longLength);
            EXPECT_EQ (state->bufferRight.size(), c.longLength);
            EXPECT_EQ (state->resonatorLeft.size(), c.shortLength);
            EXPECT_EQ (state->resonatorRight.size(), c.shortLength);
            EXPECT_EQ (state->sampleRate, c.rate);
        }

        EXPECT_EQ (processor.currentSampleRate, c.rate);
    }

    // Below the rates processed the rule still gives at least 4096 samples.
    EXPECT_EQ (VortelinAudioProcessor::longLengthFor (1000.0), 4096);
}

TEST (DspState, TheDryBufferHoldsTheLargestBlockAndAtLeastOneSample)
{
    for (const auto& [blockSize, expected] : { std::pair { 512, 512 }, { 1, 1 }, { 0, 1 }, { -64, 1 } })
    {
        SCOPED_TRACE (blockSize);
        VortelinAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        EXPECT_EQ (processor.dryBuffer.getNumSamples(), expected);
        EXPECT_EQ (processor.dryBuffer.getNumChannels(), 2);
    }
}

TEST (DspState, SmoothersStartAtTheCurrentSettings)
{
    struct Case { float outputDb, gain; };

    for (const auto& c : { Case { 0.0f, 1.0f }, Case { -6.0f, 0.5011872f }, Case { -18.0f, 0.1258925f } })
    {
        SCOPED_TRACE (c.outputDb);
        VortelinAudioProcessor processor;
        setParameters (processor, { { "output", c.outputDb }, { "toast", 0.3f }, { "bite", 0.9f } });
        processor.prepareToPlay (sampleRate, 256);

        EXPECT_NEAR (processor.outputGainSmoothed.getCurrentValue(), c.gain, 1.0e-7f);
        EXPECT_FLOAT_EQ (processor.toastSmoothed.getCurrentValue(), 0.3f);
        EXPECT_FLOAT_EQ (processor.biteSmoothed.getCurrentValue(), 0.9f);

        for (auto* smoother : { &processor.outputGainSmoothed, &processor.toastSmoothed, &processor.biteSmoothed })
            EXPECT_FALSE (smoother->isSmoothing());
    }
}

TEST (DspState, PreparingSetsThePipelineToItsStart)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    auto buffer = makeNoise (2, 256, 0.9f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.typeFade = 0.5f;
    processor.changePending = true;
    processor.limiterGain = 0.5f;

    processor.prepareToPlay (96000.0, 256);

    EXPECT_FALSE (processor.snapshotValid);
    EXPECT_FALSE (processor.changePending);
    EXPECT_EQ (processor.typeFade, 1.0f);
    EXPECT_EQ (processor.limiterGain, 1.0f);
    EXPECT_EQ (processor.limiterRelease, (float) std::exp (-1.0 / (0.15 * 96000.0)));
}

TEST (DspState, PreparingAgainAtALowerRateShortensTheLinesInTheirOwnMemory)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (96000.0, 512);

    std::vector<size_t> capacities;

    for (auto* line : allLines (processor))
        capacities.push_back (line->capacity());

    auto audio = makeNoise (2, 48000, 0.8f);
    processInBlocks (processor, audio, 512);

    for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
        state->oscPhase = 0.5;

    processor.prepareToPlay (44100.0, 512);

    const auto lines = allLines (processor);

    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Four delay lines of the breads, then per filling two long lines and two resonator lines.
        const auto isResonatorLine = i >= 4 && (i - 4) % 4 >= 2;
        EXPECT_EQ (lines[i]->size(), isResonatorLine ? 4418u : 176400u);
        EXPECT_EQ (lines[i]->capacity(), capacities[i]);
        expectLineSilent (*lines[i]);
    }

    for (auto* stage : { &processor.breadOneStage, &processor.breadTwoStage })
        EXPECT_EQ (stage->writeIndex, 0);

    for (auto* state : { &processor.fillingState, &processor.breadOneFillingState, &processor.breadTwoFillingState })
    {
        EXPECT_EQ (state->writeIndex, 0);
        EXPECT_EQ (state->resonatorIndex, 0u);
        EXPECT_EQ (state->oscPhase, 0.0);
    }
}

TEST (DspState, BlocksStillRunAfterResourcesAreReleased)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    processor.releaseResources();

    const auto input = makeNoise (2, 256, 0.5f);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_TRUE (processor.snapshotValid);
    EXPECT_GT (processor.getMeterPeaks().outputLeft.load(), 0.0f);
}
