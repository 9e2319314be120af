#include "AudioTestHelpers.h"
#include "dsp/Finish.h"

using namespace vortelinTests;

// The finish works a block out in chunks when nothing glides, and sample by sample otherwise (as
// with a third channel). The two must give the same samples to the bit, also while the limiter
// holds a burst down, recovers, and rests just under 1, where a float's step no longer moves it.
TEST (Finish, ChunksGiveTheSampleBySampleSamplesThroughLimitingAndRecovery)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const Finish::Settings settings { 0.4f, 0.7f, 6.0f };   // peaks up to 1.1 before the limiter

    for (const auto arithmetic : { 0, 1 })
    {
        SCOPED_TRACE (arithmetic == 0 ? "plain" : "fast");
        Finish chunked, sampleBySample;
        chunked.prepare (sampleRate, settings);
        sampleBySample.prepare (sampleRate, settings);

        // Loud bursts a quarter second long, each followed by 1.5 s of quiet: time enough for the
        // gain to come back to where it rests.
        for (int block = 0; block < 2 * 165; ++block)
        {
            const auto loud = block % 165 < 24;
            const auto stereo = makeNoise (2, blockSize, loud ? 1.0f : 0.05f, (unsigned) block + 1);

            auto wet = stereo;
            juce::AudioBuffer<float> wetWithThird (3, blockSize), dryWithThird (3, blockSize);
            wetWithThird.clear();
            dryWithThird.clear();

            for (int channel = 0; channel < 2; ++channel)
            {
                wetWithThird.copyFrom (channel, 0, stereo, channel, 0, blockSize);
                dryWithThird.copyFrom (channel, 0, stereo, channel, 0, blockSize);
            }

            if (arithmetic == 0)
            {
                chunked.process<PlainArithmetic> (wet, stereo, 2, false);
                sampleBySample.process<PlainArithmetic> (wetWithThird, dryWithThird, 3, false);
            }
            else
            {
                chunked.process<FastArithmetic> (wet, stereo, 2, false);
                sampleBySample.process<FastArithmetic> (wetWithThird, dryWithThird, 3, false);
            }

            juce::AudioBuffer<float> firstTwo (wetWithThird.getArrayOfWritePointers(), 2, blockSize);
            SCOPED_TRACE (testing::Message() << "block " << block);
            expectSameBits (wet, firstTwo);

            if (HasFatalFailure())
                return;
        }
    }
}
