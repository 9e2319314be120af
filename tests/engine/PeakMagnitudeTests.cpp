#include "dsp/PeakMagnitude.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// The peak is worked out eight samples a step with a scalar tail: every length up to three steps,
// with the largest magnitude (negative or positive) at every place, lands in each part.
TEST (PeakMagnitude, FindsTheLargestMagnitudeWhereverItStands)
{
    for (int length = 1; length <= 25; ++length)
        for (int place = 0; place < length; ++place)
            for (const auto sign : { -1.0f, 1.0f })
            {
                std::vector<float> samples ((size_t) length);

                for (int i = 0; i < length; ++i)
                    samples[(size_t) i] = (i % 2 == 0 ? 0.25f : -0.25f) * (float) (i + 1) / (float) length;

                samples[(size_t) place] = 0.75f * sign;
                EXPECT_EQ (0.75f, peakMagnitude (samples.data(), length)) << "length " << length << ", place " << place;
            }
}

TEST (PeakMagnitude, NoSamplesAndNaNsGiveNothing)
{
    EXPECT_EQ (0.0f, peakMagnitude (nullptr, 0));

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> samples (19, -0.0f);
    samples[3] = nan;
    samples[11] = 0.5f;
    samples[18] = nan;
    EXPECT_EQ (0.5f, peakMagnitude (samples.data(), 19));
    EXPECT_EQ (0.0f, peakMagnitude (samples.data(), 5));
}
