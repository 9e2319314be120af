// The plug-in plays the fast engine; the plain engine is the formulas as written (and bit for bit
// what the characterisation file records). At full-scale input the two stay within 1e-5 of each
// other at every sample, over ten seconds of every recipe and every type and mode combination.

#include "ProcessorTestHelpers.h"

using namespace vortelinTests;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float tolerance = 1.0e-5f;

    AudioEngine::ParameterValues recipeValues (int recipe)
    {
        VortelinAudioProcessor processor;
        processor.applyPreset (recipe);
        return engineValues (processor);
    }

    /** The largest difference between the fast and the plain engine over ten seconds of
        full-scale noise, and the sample where it occurred. */
    std::pair<float, int> largestDifference (const AudioEngine::ParameterValues& values)
    {
        AudioEngine fast, plain;
        fast.prepare (rate, blockSize, 2, values);
        plain.prepare (rate, blockSize, 2, values);

        auto largest = std::pair { 0.0f, -1 };
        const auto numBlocks = (int) (10.0 * rate) / blockSize;

        for (int b = 0; b < numBlocks; ++b)
        {
            auto fastBlock = makeNoise (2, blockSize, 1.0f, (unsigned) b + 1);
            auto plainBlock = fastBlock;
            fast.process<FastArithmetic> (fastBlock, values);
            plain.process<PlainArithmetic> (plainBlock, values);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto difference = std::abs (fastBlock.getSample (channel, i) - plainBlock.getSample (channel, i));

                    if (! (difference <= largest.first))
                        largest = { difference, b * blockSize + i };
                }
        }

        return largest;
    }
}

TEST (FastEngine, StaysWithinAHundredThousandthOfThePlainOneForEveryRecipe)
{
    for (int recipe = 0; recipe < numFactoryPresets; ++recipe)
    {
        const auto [difference, where] = largestDifference (recipeValues (recipe));
        EXPECT_LE (difference, tolerance) << factoryPresets[(size_t) recipe].name << " at sample " << where;
    }
}

TEST (FastEngine, StaysWithinAHundredThousandthOfThePlainOneForEveryTypeAndMode)
{
    auto values = recipeValues (0);
    const std::pair<ParameterIndex, float> knobs[] {
        { left1Index, 0.11f }, { left2Index, 0.62f }, { left3Index, 0.74f },
        { right1Index, 0.23f }, { right2Index, 0.27f }, { right3Index, 0.45f },
        { fill1Index, 0.12f }, { fill2Index, 0.49f }, { fill3Index, 0.36f }, { fill4Index, 0.77f },
        { toastIndex, 0.83f }, { biteIndex, 0.91f },
    };

    for (const auto& [index, value] : knobs)
        values[index] = value;

    for (int bread = 0; bread < numBreadTypes; ++bread)
        for (int mode = 0; mode < numBreadModes; ++mode)
            for (int filling = 0; filling < numFillingTypes; ++filling)
            {
                values[breadTypeIndex] = (float) bread;
                values[breadModeIndex] = (float) mode;
                values[fillingTypeIndex] = (float) filling;

                const auto [difference, where] = largestDifference (values);
                EXPECT_LE (difference, tolerance) << typeInfo ((BreadType) bread).name << ", mode " << mode << ", "
                                                  << typeInfo ((FillingType) filling).name << " at sample " << where;
            }
}
