#include "FillingTestSupport.h"
#include "dsp/AudioEngine.h"
#include "dsp/WideLoops.h"

using namespace fillingtests;
using vortelinTests::expectSameBits;

// Where the CPU has AVX2 the fast engine's vector loops run in its 256-bit registers. Without
// fused multiply-adds every lane rounds as an SSE2 lane does, so the two must agree to the bit:
// the filter and drive breads, ring mod and orbit, the finish at rest, gliding and limiting, in
// stereo and mono.
TEST (WideLoops, GiveTheSse2LoopsSamplesToTheBit)
{
    if (! wideLoops::available())
        GTEST_SKIP() << "this CPU has no AVX2";

    const std::pair<BreadType, FillingType> chains[] { { BreadType::filter, FillingType::orbit },
                                                       { BreadType::drive, FillingType::ringMod } };

    for (const auto& [bread, filling] : chains)
    {
        SCOPED_TRACE (testing::Message() << typeInfo (bread).name << ", " << typeInfo (filling).name);

        AudioEngine::ParameterValues values;
        values.fill (0.6f);
        values[breadTypeIndex] = (float) bread;
        values[breadModeIndex] = (float) BreadMode::free;
        values[fillingTypeIndex] = (float) filling;
        values[outputIndex] = 6.0f;   // loud enough for the limiter

        AudioEngine wide, narrow;
        wide.prepare (48000.0, 512, 2, values);
        wideLoops::allow (false);
        narrow.prepare (48000.0, 512, 2, values);
        wideLoops::allow (true);

        for (int block = 0; block < 120; ++block)
        {
            // A knob moves now and then (toast, bite and the breads glide), and a later block is mono.
            values[toastIndex] = block % 40 < 20 ? 0.2f : 0.9f;
            values[left1Index] = block % 30 < 15 ? 0.3f : 0.35f;
            const auto numChannels = block % 50 == 49 ? 1 : 2;
            const auto length = block % 7 == 3 ? 37 : 512;

            auto wideBlock = makeNoise (numChannels, length, block < 60 ? 0.3f : 1.0f, (unsigned) block + 1);
            auto narrowBlock = wideBlock;
            wide.process<FastArithmetic> (wideBlock, values);
            narrow.process<FastArithmetic> (narrowBlock, values);

            SCOPED_TRACE (testing::Message() << "block " << block);
            expectSameBits (wideBlock, narrowBlock);

            if (HasFatalFailure())
                return;
        }
    }
}
