/*
 * Tests ClearableLine on its own. clear and assign set every sample to 0, and assigning a smaller
 * size keeps the capacity already allocated. readInterpolated wraps any position, negative or past
 * the end, onto the line and blends the two neighbouring samples linearly.
 */
#include <gtest/gtest.h>

#include "dsp/ClearableLine.h"

TEST (ClearableLine, ClearSilencesEverySampleAndLaterWritesReadBack)
{
    ClearableLine line;
    line.assign (8);

    for (size_t i = 0; i < 8; ++i)
        line.write (i, (float) i + 1.0f);

    line.clear();

    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (line[i], 0.0f) << i;

    line.write (3, -2.5f);
    EXPECT_EQ (line[3], -2.5f);
    EXPECT_EQ (line[4], 0.0f);
}

TEST (ClearableLine, AssignSilencesAndReusesCapacity)
{
    ClearableLine line;
    line.assign (100);
    line.write (5, 1.0f);
    const auto capacity = line.capacity();

    line.assign (40);

    EXPECT_EQ (line.size(), 40u);
    EXPECT_EQ (line.capacity(), capacity);
    EXPECT_EQ (line[5], 0.0f);
}

TEST (ClearableLine, InterpolatedReadsWrapAroundTheLine)
{
    ClearableLine line;
    line.assign (4);

    for (size_t i = 0; i < 4; ++i)
        line.write (i, (float) (i * 10));

    struct Case { float position, expected; };
    // With samples 0, 10, 20, 30: 3.5 blends 30 and the wrapped 0 into 15. -0.5 wraps to 3.5. 4.75
    // wraps to 0.75 and gives 7.5. 9.0 wraps to 1 and gives 10.
    const Case cases[] {
        { 1.0f, 10.0f },  { 1.25f, 12.5f }, { 3.5f, 15.0f },   // between the last and the first sample
        { -0.5f, 15.0f }, { -4.0f, 0.0f },  { 4.75f, 7.5f }, { 9.0f, 10.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readInterpolated (line, c.position), c.expected) << c.position;
}
