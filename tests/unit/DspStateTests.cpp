/*
 * Checks how the processor's DSP state behaves across its lifecycle. After releaseResources,
 * processBlock still passes parameters to the engine and produces output that the meters see.
 * resetDsp clears the first bread's delay memory and sets all four meter peaks to zero.
 */
#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

TEST (DspState, BlocksStillRunAfterResourcesAreReleased)
{
    VortelinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    processor.releaseResources();

    const auto input = makeNoise (2, 256, 0.5f);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // A snapshot unequal to a value-initialised ParameterValues shows that this block handed real
    // parameter values to the engine.
    EXPECT_NE (processor.getEngine().getSnapshot(), AudioEngine::ParameterValues {});
    EXPECT_GT (processor.getMeterPeaks().outputLeft.load(), 0.0f);
}

TEST (DspState, ResetDspSilencesTheEngineAndZeroesTheMeterPeaks)
{
    VortelinAudioProcessor processor;
    setParameters (processor, { { "breadType", 3 } });   // echo: the breads write their delay lines
    processor.prepareToPlay (sampleRate, 512);
    auto audio = makeNoise (2, 4096, 0.8f);
    processInBlocks (processor, audio, 512);

    // This is a reference into the stage's memory, so the same storage is read after resetDsp.
    const auto& line = processor.getEngine().getChain().getBreadOneStage().getMemory().delayLeft;
    auto& peaks = processor.getMeterPeaks();
    // These asserts prove that the line and the peaks hold signal before the reset, so the zeros
    // checked afterwards come from resetDsp.
    ASSERT_NE (line[100], 0.0f);
    ASSERT_GT (peaks.inputLeft.load(), 0.0f);

    processor.resetDsp();

    for (size_t i = 0; i < line.size(); ++i)
        ASSERT_EQ (line[i], 0.0f) << "index " << i;

    for (auto* peak : { &peaks.inputLeft, &peaks.inputRight, &peaks.outputLeft, &peaks.outputRight })
        EXPECT_EQ (peak->load(), 0.0f);
}
