/*
 * Checks the random generator and the interpolation helpers of znMath. The generator keeps one
 * shared state that Seed sets and each draw advances, so the random tests seed first and give the
 * same numbers on every run. Besides the values themselves they check how many draws a call takes,
 * because an extra or missing one would shift all later numbers. The interpolation tests are
 * tables of inputs and expected results, including ranges of zero width.
 */
#include "engine/math/znMath.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

TEST(znMathRandomTest, GeneratorFollowsItsFormulaFromASeed)
{
    // s = s * 214013 + 2531011, result (s >> 16) & 0x7FFF, from seed 1.
    znMath::Seed(1);
    // The first one by hand: 1 * 214013 + 2531011 = 2745024, and shifted right by 16 bits that is
    // 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (const int value : expected)
    {
        EXPECT_EQ(znMath::Rand(), value);
    }
}

TEST(znMathRandomTest, RandIntWithEmptyRangeGivesStartAndTakesOneDraw)
{
    struct Case
    {
        int a;
        int b;
    };
    // An end below the start counts as empty too. For the last pair b - a does not fit in an int.
    const Case cases[] = {{3, 3}, {7, 2}, {0, 0}, {-5, -9}, {INT_MAX, INT_MIN}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        znMath::Seed(99);
        for (int i = 0; i < 20; i++)
        {
            EXPECT_EQ(znMath::RandInt(c.a, c.b), c.a);
        }
        // Still in step with a run that drew twenty numbers.
        const int next = znMath::Rand();
        // Replays the same seed with twenty plain draws; the next number agrees only if RandInt
        // took one draw per call, even with nothing to choose.
        znMath::Seed(99);
        for (int i = 0; i < 20; i++)
        {
            znMath::Rand();
        }
        EXPECT_EQ(znMath::Rand(), next);
    }
}

TEST(znMathRandomTest, RandIntStaysInRangeAndCoversIt)
{
    struct Case
    {
        int a;
        int b;
    };
    // INT_MIN to INT_MAX holds 2^32 values, one more than 32 bits can count, and the last pair
    // sits right at the upper limit.
    const Case cases[] = {{0, 1}, {1, 6}, {-3, 3}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        znMath::Seed(12345);
        int low = INT_MAX;
        int high = INT_MIN;
        for (int i = 0; i < 5000; i++)
        {
            const int value = znMath::RandInt(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LE(value, c.b);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // Only narrow ranges can be expected to show both ends in 5000 draws. The difference is
        // taken in 64 bits since it overflows an int for the full range.
        if (int64_t(c.b) - int64_t(c.a) < 10)
        {
            EXPECT_EQ(low, c.a);
            EXPECT_EQ(high, c.b);
        }
    }
}

TEST(znMathRandomTest, RandFloatSpansItsWholeRangeAndNeverLeavesIt)
{
    struct Case
    {
        float a;
        float b;
    };
    // (-100, -28.7) rounds one unit past b without a clamp.
    const Case cases[] = {{0.0f, 1.0f}, {2.0f, 5.0f}, {-100.0f, -28.7f}, {10.0f, -10.0f}, {4.0f, 4.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        // The bounds may come in falling order, as in 10 to -10, so they are sorted for the
        // checks.
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        znMath::Seed(7);
        // Each starts at the opposite end, so it has to be moved by real values to pass below.
        float seenLow = high;
        float seenHigh = low;
        for (int i = 0; i < 200000; i++)
        {
            const float value = znMath::RandFloat(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            seenLow = std::min(seenLow, value);
            seenHigh = std::max(seenHigh, value);
        }
        const float span = high - low;
        // A draw has 32768 possible values, so 0.1 % of the span covers about 33 of them, and
        // 200000 draws are plenty to hit one. For 4 to 4 the span is 0 and the value must be
        // exact.
        EXPECT_LE(seenLow, low + span * 0.001f);
        EXPECT_GE(seenHigh, high - span * 0.001f);
    }
}

TEST(znMathRandomTest, RandFloatReachesTheEndOnTheLargestDraw)
{
    unsigned int seed = 0;
    // Looks for a seed whose first draw is the largest. The loop has no other end, so RAND_LIMIT
    // must stay a value that Rand can return.
    for (;; seed++)
    {
        znMath::Seed(seed);
        if (znMath::Rand() == znMath::RAND_LIMIT)
        {
            break;
        }
    }
    const float ends[][2] = {{2.0f, 5.0f}, {-100.0f, -28.7f}};
    for (const auto& end : ends)
    {
        znMath::Seed(seed);
        // This comparison allows four units in the last place, too coarse to see a value one unit
        // past the end; the range test above catches that.
        EXPECT_FLOAT_EQ(znMath::RandFloat(end[0], end[1]), end[1]);
    }
}

TEST(znMathInterpolationTest, Remap)
{
    struct Case
    {
        float v, a, b, c, d;
        float expected;
    };
    // The third case lies outside the input range and is carried on in a straight line, not
    // clamped: 15 of 0 to 10 gives 1.5. The fourth runs onto a falling range.
    const Case cases[] = {
        {5.0f, 0.0f, 10.0f, 100.0f, 200.0f, 150.0f},
        {0.0f, 0.0f, 10.0f, 100.0f, 200.0f, 100.0f},
        {15.0f, 0.0f, 10.0f, 0.0f, 1.0f, 1.5f},
        {2.0f, 0.0f, 4.0f, 1.0f, -1.0f, 0.0f},
        // Equal input bounds: a step at b, no division by zero.
        {2.9f, 3.0f, 3.0f, 10.0f, 20.0f, 10.0f},
        {3.0f, 3.0f, 3.0f, 10.0f, 20.0f, 20.0f},
        {9.0f, 3.0f, 3.0f, 10.0f, 20.0f, 20.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(znMath::Remap(c.v, c.a, c.b, c.c, c.d), c.expected)
            << c.v << " in " << c.a << ".." << c.b << " onto " << c.c << ".." << c.d;
    }
}

TEST(znMathInterpolationTest, CosEaseRunsFromStartToEnd)
{
    struct Case
    {
        float t, a, b, c, d;
        float expected;
    };
    // With equal time bounds the ease is a step as in Remap: t = 0 is already at the end, t = -1
    // still at the start.
    const Case cases[] = {
        {1.0f, 1.0f, 3.0f, 10.0f, 30.0f, 10.0f},  {3.0f, 1.0f, 3.0f, 10.0f, 30.0f, 30.0f},
        {2.0f, 1.0f, 3.0f, 10.0f, 30.0f, 20.0f},  {0.0f, 0.0f, 0.0f, 10.0f, 30.0f, 30.0f},
        {-1.0f, 0.0f, 0.0f, 10.0f, 30.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(znMath::CosEase(c.t, c.a, c.b, c.c, c.d), c.expected, 1e-4f) << "t " << c.t;
    }
    // Slow at both ends: a quarter of the time covers well under a quarter of the way.
    EXPECT_LT(znMath::CosEase(0.25f, 0.0f, 1.0f, 0.0f, 1.0f), 0.2f);

    znPoint out = {};
    // One coordinate rises and the other falls, so mixed-up axes or ends would show.
    znMath::CosEasePoint(0.5f, 0.0f, 1.0f, znPoint{0.0f, 100.0f}, znPoint{50.0f, 0.0f}, out);
    EXPECT_NEAR(out.x, 25.0f, 1e-4f);
    EXPECT_NEAR(out.y, 50.0f, 1e-4f);

    // The first argument is an angle: cosine 1 maps to the last value and cosine -1 to the one
    // before it.
    EXPECT_NEAR(znMath::CosRemap(0.0f, 5.0f, 9.0f), 9.0f, 1e-5f);
    EXPECT_NEAR(znMath::CosRemap(3.1415927f, 5.0f, 9.0f), 5.0f, 1e-5f);
}

} // namespace
