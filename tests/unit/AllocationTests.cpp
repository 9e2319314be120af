/*
 * Confirms that ScopedAllocationCounter notices each way the code can take heap memory, and then
 * uses it to require that audio processing allocates nothing. A volatile pointer keeps the test
 * allocations from being optimized away. The processing check runs every type and mode combination
 * in stereo and mono, on both ordinary blocks and an oversized one.
 */
#include "AllocationCounter.h"
#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

namespace
{
    // Allocations whose pointer escapes here cannot be left out by the compiler.
    void* volatile escaped = nullptr;
}

TEST (AllocationGuard, SeesEveryWayOfTakingMemory)
{
    {
        ScopedAllocationCounter counter;
        auto number = std::make_unique<int> (1);
        escaped = number.get();
        // make_unique goes through operator new, which the replaced malloc counts once.
        EXPECT_EQ (counter.count(), 1u);
    }
    {
        ScopedAllocationCounter counter;
        juce::HeapBlock<float> block (64);
        escaped = block.get();
        // HeapBlock takes its memory with std::malloc, so this catches allocations made outside
        // operator new.
        EXPECT_EQ (counter.count(), 1u);
    }
    {
        // Past its built-in room for channel pointers, a buffer that refers to memory allocates.
        std::vector<float> samples (8);
        // Forty channel pointers, all to the same eight samples; only the pointer array, not the
        // audio, can need memory.
        std::vector<float*> channels (40, samples.data());
        ScopedAllocationCounter counter;
        juce::AudioBuffer<float> manyChannels (channels.data(), 40, 0, 8);
        EXPECT_GT (counter.count(), 0u);
    }
    {
        std::vector<float> samples (8);
        std::vector<float*> channels (2, samples.data());
        ScopedAllocationCounter counter;
        // Two channels starting at sample 4 and running 4 samples, which stays within the buffer's
        // built-in room and must allocate nothing.
        juce::AudioBuffer<float> stereo (channels.data(), 2, 4, 4);
        EXPECT_EQ (counter.count(), 0u);
    }
}

TEST (AllocationGuard, ProcessingNeverAllocates)
{
    // Every combination of types and modes, each reached through a fade-and-clear cycle, and a
    // block longer than the prepared size to run the split.
    for (const auto numChannels : { 2, 1 })
    {
        VortelinAudioProcessor processor;
        const auto channelSet = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channelSet);
        layout.outputBuses.add (channelSet);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (sampleRate, 256);

        auto blocks = makeNoise (numChannels, 4 * 256, 0.7f);
        auto longBlock = makeNoise (numChannels, 1000, 0.7f, 2);
        juce::MidiBuffer midi;

        // 13 bread types × 3 modes × 9 filling types gives 351 combinations for each channel
        // count, 702 in all.
        for (int breadType = 0; breadType < 13; ++breadType)
            for (int mode = 0; mode < 3; ++mode)
                for (int fillingType = 0; fillingType < 9; ++fillingType)
                {
                    SCOPED_TRACE (testing::Message() << numChannels << " channels, bread " << breadType
                                                     << ", mode " << mode << ", filling " << fillingType);
                    setParameters (processor, { { "breadType", (float) breadType }, { "breadMode", (float) mode },
                                                { "fillingType", (float) fillingType } });

                    // The counter starts after the parameters are set, so only the processing
                    // itself is checked. ASSERT_EQ stops at the first combination that allocates,
                    // and the trace names it.
                    ScopedAllocationCounter counter;
                    processInBlocks (processor, blocks, 256);
                    // 1000 samples against a prepared block size of 256, so processing has to
                    // split the block.
                    processor.processBlock (longBlock, midi);
                    ASSERT_EQ (counter.count(), 0u);
                }
    }
}
