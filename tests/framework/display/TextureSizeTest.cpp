/*
 * Checks how a picture's side lengths become texture sizes. A table for sides below 1024 is tested
 * first against picked values and then against a rule for each entry, and the power-of-two helpers
 * have a test of their own. ChooseTextureSize is then run under different device limits and flags,
 * which the fixture writes to process-wide variables.
 */
#include "framework/display/TextureSize.h"

#include <gtest/gtest.h>

namespace Tern
{
namespace
{

// The device limits are process-wide; each test sets its own and puts
// them back.
class TextureSizeTest : public ::testing::Test
{
protected:
    void SetLimits(int minimum, int maximum, int aspect)
    {
        gMinTextureWidth = gMinTextureHeight = minimum;
        gMaxTextureWidth = gMaxTextureHeight = maximum;
        gMaxTextureAspectRatio = aspect;
    }
    void TearDown() override { SetLimits(mSaved[0], mSaved[1], mSaved[2]); }

    // These initialisers run when the fixture is constructed, before the test body can call
    // SetLimits, and a new fixture is made for each test.
    const int mSaved[3] = {gMinTextureWidth, gMaxTextureWidth, gMaxTextureAspectRatio};
};

TEST_F(TextureSizeTest, TheSideTableRaisesToAPowerOfTwoOrCutsIntoSmallerOnes)
{
    // A side within 64 of the next power of two is raised: 192 becomes 256, but 191 is 65 short
    // and is cut by 128, leaving 63. For 321, pieces of 256 or 128 would leave 65, so 64 is used
    // and leaves 1. 384 may take 256 because its leftover, 128, is itself a power of two.
    const int cases[][2] = {{0, 1},     {1, 1},     {63, 64},   {64, 64},     {65, 128},   {100, 128},
                            {129, 128}, {191, 128}, {192, 256}, {300, 256},   {321, 64},   {384, 256},
                            {400, 128}, {448, 512}, {480, 512}, {500, 512},   {640, 512},  {600, 64},
                            {700, 128}, {900, 128}, {800, 256}, {1000, 1024}, {1023, 1024}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(gTextureSideTable[c[0]], c[1]) << c[0];
    }
    for (int n = 0; n < 1024; ++n)
    {
        const int s = gTextureSideTable[n];
        ASSERT_TRUE(IsPowerOfTwo(s)) << n;
        const int p = NextPowerOfTwo(n);
        // Either close above n, or a cut whose leftover is small or a power of two.
        EXPECT_TRUE(p - n <= 64 ? s == p : (s >= 64 && (n % s < 64 || IsPowerOfTwo(n % s)))) << n;
    }
}

TEST_F(TextureSizeTest, PowersOfTwo)
{
    const int next[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : next)
    {
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
    }
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(-4));
    EXPECT_FALSE(IsPowerOfTwo(12));
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(4096));
}

TEST_F(TextureSizeTest, ChooseTextureSizeFollowsTheFlagsAndTheDeviceLimits)
{
    struct Case
    {
        int minimum, maximum, aspect;
        int width, height;
        bool edge;
        unsigned flags;
        int expectedWidth, expectedHeight;
    };
    // Where the aspect limit is exceeded the short side grows: 200 x 8 with limit 1 becomes 256 x
    // 256. The maximum also overrides the table, which gives 128 for 700 while the last case
    // expects 64. With both flags set, Pieces64 wins over FewestPieces.
    const Case cases[] = {
        {1, 1024, 8, 800, 600, false, 0, 256, 64},
        {1, 1024, 8, 32, 64, true, 0, 32, 64},
        {1, 1024, 8, 44, 64, true, 0, 64, 64},
        {1, 1024, 8, 300, 10, false, 0, 256, 32}, // 256 x 16 is too thin
        {1, 1024, 8, 800, 600, false, TextureFlag_FewestPieces, 1024, 1024},
        {1, 1024, 8, 10, 10, false, TextureFlag_Pieces64, 64, 64},
        {1, 1024, 8, 2000, 2000, true, TextureFlag_Pieces64 | TextureFlag_FewestPieces, 64, 64},
        {1, 256, 8, 800, 3, false, 0, 256, 32},
        {16, 1024, 65536, 3, 5, true, 0, 16, 16},
        {1, 1024, 1, 200, 8, true, 0, 256, 256},
        {64, 64, 1, 700, 700, false, 0, 64, 64},
    };
    for (const Case& c : cases)
    {
        SetLimits(c.minimum, c.maximum, c.aspect);
        int w = c.width;
        int h = c.height;
        ChooseTextureSize(w, h, c.edge, c.flags);
        EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace Tern
