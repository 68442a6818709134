// The content generators' drawing kit: blending, anti-aliased coverage and
// seamless noise, the three things every picture depends on.

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shape.h"
#include "tools/art/ValueNoise.h"

namespace
{

int Alpha(uint32_t pixel)
{
    return int(pixel >> 24);
}

int Red(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF);
}

} // namespace

TEST(ArtKit, BlendingFollowsSourceOverOnStraightAlpha)
{
    struct Case
    {
        uint32_t below;
        uint32_t above;
        int coverage;
        int alpha;
        int red;
    };
    const Case cases[] = {
        {0x00000000, 0x80FF0000, 255, 0x80, 0xFF}, // onto clear: the source as it is
        {0xFF000000, 0x80FF0000, 255, 0xFF, 0x80}, // half red over opaque black
        {0xFF0000FF, 0xFFFF0000, 0, 0xFF, 0x00},   // no coverage: untouched
        {0x80000000, 0x80FF0000, 255, 0xC0, 0xAA}, // two halves: 3/4 alpha, 2/3 of it red
    };
    for (const Case& c : cases)
    {
        PictureCanvas canvas(1, 1, c.below);
        canvas.Blend(0, 0, c.above, c.coverage);
        EXPECT_EQ(Alpha(canvas.At(0, 0)), c.alpha) << std::hex << c.below << " " << c.above;
        EXPECT_NEAR(Red(canvas.At(0, 0)), c.red, 1) << std::hex << c.below << " " << c.above;
    }
}

TEST(ArtKit, PaintedShapesCoverTheirAreaWithSoftEdges)
{
    PictureCanvas canvas(64, 64, 0);
    canvas.Paint(EllipseShape(32, 32, 20, 20), 0xFFFFFFFF);
    double covered = 0;
    int partial = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            covered += Alpha(canvas.At(x, y)) / 255.0;
            partial += Alpha(canvas.At(x, y)) > 0 && Alpha(canvas.At(x, y)) < 255 ? 1 : 0;
        }
    }
    EXPECT_NEAR(covered, 3.14159265 * 20 * 20, 15.0);
    EXPECT_GT(partial, 40);
    EXPECT_EQ(canvas.At(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(2, 2), 0u);

    // Erasing the inner disc leaves a ring with a clear middle.
    canvas.Erase(EllipseShape(32, 32, 10, 10));
    EXPECT_EQ(Alpha(canvas.At(32, 32)), 0);
    EXPECT_EQ(Alpha(canvas.At(32, 16)), 255);
}

TEST(ArtKit, PolygonsFillByTheEvenOddRule)
{
    // A square with a square hole drawn as one outline that doubles back.
    const PolygonShape frame(
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}});
    EXPECT_TRUE(frame.Contains(1.5, 5));
    EXPECT_FALSE(frame.Contains(5, 5));
    EXPECT_FALSE(frame.Contains(11, 5));
    const PolygonShape star = MakeStar(50, 50, 40, 15, 5, 0.0);
    EXPECT_TRUE(star.Contains(50, 50));
    EXPECT_TRUE(star.Contains(50, 12)); // the top point
    EXPECT_FALSE(star.Contains(50, 88));
}

TEST(ArtKit, NoiseWithAPeriodTilesAndIsTheSameEveryRun)
{
    const ValueNoise tiled(7, 8);
    const ValueNoise again(7, 8);
    const ValueNoise other(8, 8);
    int differing = 0;
    for (double y = 0.0; y < 8.0; y += 0.37)
    {
        for (double x = 0.0; x < 8.0; x += 0.41)
        {
            const double value = tiled.Fractal(x, y, 4);
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
            EXPECT_NEAR(value, tiled.Fractal(x + 8.0, y, 4), 1e-9);
            EXPECT_NEAR(value, tiled.Fractal(x, y - 8.0, 4), 1e-9);
            EXPECT_DOUBLE_EQ(value, again.Fractal(x, y, 4));
            differing += std::fabs(value - other.Fractal(x, y, 4)) > 1e-6 ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 100);
}
