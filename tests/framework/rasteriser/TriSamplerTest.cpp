/*
 * Pins how texture reads behave inside, on and far beyond the texture's edges. Positions are 16.16
 * fixed point carried in unsigned words, so a value just left of or above the origin appears as
 * 0xFFFFFFFF. Point sampling is checked against texels that hold their own index, which makes the
 * chosen texel readable from the result, and bilinear sampling against colours that expose its
 * weights.
 */
#include "framework/rasteriser/TriSampler.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Tern;

namespace
{

// A 4 x 3 texture whose texel i holds 0xFF000000 | i.
class TriSamplerTest : public ::testing::Test
{
protected:
    TriSamplerTest() : mTexels(12)
    {
        for (uint32_t i = 0; i < 12; ++i)
        {
            mTexels[i] = 0xFF000000u | i;
        }
        // The texture points into mTexels, so the vector must not be resized while a test uses it.
        mTexture = {mTexels.data(), 4, 12};
    }

    std::vector<uint32_t> mTexels;
    TriTexture mTexture;
};

// Converts before shifting so that the shift is done on an unsigned value. Fixed(2) + 0x8000 is
// 2.5 texels.
uint32_t Fixed(int texels)
{
    return static_cast<uint32_t>(texels) << 16;
}

TEST_F(TriSamplerTest, PointSampleIndexing)
{
    struct Case
    {
        const char* what;
        uint32_t u;
        uint32_t v;
        uint32_t expected;
    };
    // Only the final index, row * 4 + column, is held to the texel count, not the column. Column 4
    // of row 1 is index 8, the first texel of row 2, and column -1 of row 1 is index 3. Column 4
    // of row 2 is index 12, one past the end, and reads 0.
    const Case cases[] = {
        {"inside", Fixed(2) + 0x8000, Fixed(1), 0xFF000006},
        {"right edge runs into next row", Fixed(4), Fixed(1), 0xFF000008},
        {"right edge of last row reads 0", Fixed(4), Fixed(2), 0},
        {"just left of row 1 reads row 0's last", 0xFFFFFFFF, Fixed(1), 0xFF000003},
        {"just left of row 0 reads 0", 0xFFFFFFFF, 0, 0},
        {"just above the texture reads 0", 0, 0xFFFFFFFF, 0},
        {"far negative reads 0", 0x80000000, 0x80000000, 0},
        {"far positive reads 0", 0x7FFFFFFF, 0x7FFFFFFF, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PointSample(mTexture, c.u, c.v), c.expected) << c.what;
    }
}

TEST(TriBilinear, OpaqueWhiteWeights)
{
    const std::vector<uint32_t> white(16, 0xFFFFFFFF);
    const TriTexture texture = {white.data(), 4, 16};
    // Texel centre: one texel alone, 253 with alpha 254.
    EXPECT_EQ(BilinearSample(texture, 0x18000, 0x18000), 0xFEFDFDFDu);
    // Halfway between four centres: 251 with alpha 252.
    EXPECT_EQ(BilinearSample(texture, 0x20000, 0x20000), 0xFCFBFBFBu);
    // The bottom edge: the lower two texels are outside and weigh nothing.
    EXPECT_EQ(BilinearSample(texture, 0x18000, 0x40000), 0x7F7E7E7Eu);
    // Far outside in every direction reads nothing, without leaving the texels.
    EXPECT_EQ(BilinearSample(texture, 0x80000000, 0x7FFFFFFF), 0u);
    EXPECT_EQ(BilinearSample(texture, 0x7FFFFFFF, 0x80000000), 0u);
}

TEST(TriBilinear, FirstTexelCentreReadsThatTexelAlone)
{
    // The three neighbours are white, so any weight leaking to them would brighten the result. For
    // red, (0x80 * 254) >> 8 is 127, or 0x7F.
    const std::vector<uint32_t> texels = {0xFF804020, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const TriTexture texture = {texels.data(), 2, 4};
    // Weight 254 of 0x80, 0x40, 0x20.
    EXPECT_EQ(BilinearSample(texture, 0x8000, 0x8000), 0xFE7F3F1Fu);
}

TEST(TriBilinear, TransparentTexelsContributeNothing)
{
    const std::vector<uint32_t> texels = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    const TriTexture texture = {texels.data(), 2, 4};
    // The point lies midway between all four centres, so every texel takes part. Their white must
    // still vanish, as colour counts in proportion to alpha.
    EXPECT_EQ(BilinearSample(texture, 0x10000, 0x10000), 0u);
}

TEST(TriFixedFloor, RoundsDown)
{
    EXPECT_EQ(FixedFloor(0x18000), 0x10000);
    // Rounding is towards minus infinity; cutting off towards zero would give 0 here. INT32_MIN is
    // already a whole number of texels and must come back without overflow.
    EXPECT_EQ(FixedFloor(-1), -0x10000);
    EXPECT_EQ(FixedFloor(-0x10000), -0x10000);
    EXPECT_EQ(FixedFloor(INT32_MIN), INT32_MIN);
}

} // namespace
