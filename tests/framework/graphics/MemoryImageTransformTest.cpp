/*
 * Checks the draws that move, turn or scale a source: float and rotated blits, both kinds of
 * stretch, matrix blits and triangles. Flat colours allow exact expected values, including the
 * small losses of each path's integer arithmetic, while filtered results are held to ranges or to
 * an order. Most tests draw onto a picture of one colour made by the fixture and compare whole
 * rows, so stray pixels show up too. The last test sends the draws through a common table across
 * clip and image edges and looks only at where they write.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/rasteriser/PixelFormat.h"
#include "tests/framework/graphics/ImageTestUtil.h"
#include "tests/framework/graphics/MemoryImageFixture.h"

namespace Tern
{
namespace
{

class TransformDrawTest : public MemoryImageFixture
{
protected:
    // Collects one row for a single comparison, which covers the pixels a draw must leave alone as
    // well as those it changes.
    static std::vector<uint32_t> Row(MemoryImage& image, int y)
    {
        std::vector<uint32_t> row;
        for (int x = 0; x < image.mWidth; ++x)
        {
            row.push_back(PixelAt(image, x, y));
        }
        return row;
    }
};

// A 3 x 3 source placed at (1, 1) changes only 2 x 2 pixels. Each sample needs a right and a lower
// neighbour inside the rectangle, so the last column and row have none to offer.
TEST_F(TransformDrawTest, UnrotatedFloatBlitLeavesTheLastColumnAndRowAndTurns255Into253)
{
    struct Case
    {
        const char* name;
        uint32_t source;
        uint32_t dest;
        Color color;
        DrawMode mode;
        uint32_t expected;
    };
    // The fixed-point weights turn 255 into 253. The red tint ends at 252 because the fade by
    // alpha >> 8 costs a little even at alpha 255. Additively, red 100 is sampled as 99, giving
    // 100 + 99 = 0xC7, and at half alpha 99 x 128 / 256 = 49 gives 0x95.
    const Case cases[] = {
        {"white", 0xFFFFFFFFu, 0u, Color::White, DrawMode::Normal, 0xFFFDFDFDu},
        // Coloured normal draws tint: weights x alpha >> 8, channels x
        // (c + 1) >> 8.
        {"red tint", 0xFFFFFFFFu, 0u, Color(255, 0, 0, 255), DrawMode::Normal, 0xFFFC0000u},
        {"half alpha", 0xFFFFFFFFu, 0u, Color(255, 255, 255, 128), DrawMode::Normal, 0x7EFDFDFDu},
        {"additive", 0xFF640000u, 0xFF646464u, Color::White, DrawMode::Additive, 0xFFC76464u},
        {"additive half", 0xFF640000u, 0xFF646464u, Color(255, 255, 255, 128), DrawMode::Additive,
         0xFF956464u},
    };
    for (const Case& c : cases)
    {
        auto source = Make(3, 3, c.source);
        auto dest = Make(5, 5, c.dest);
        // The clip is the whole image, so the limits seen in the rows come from the sampling and
        // not from clipping.
        dest->BlitF(source.get(), 1.0f, 1.0f, Rect(0, 0, 3, 3), Rect(0, 0, 5, 5), c.color, c.mode);
        const uint32_t e = c.expected;
        const uint32_t d = c.dest;
        EXPECT_EQ(Row(*dest, 1), (std::vector<uint32_t>{d, e, e, d, d})) << c.name;
        EXPECT_EQ(Row(*dest, 2), (std::vector<uint32_t>{d, e, e, d, d})) << c.name;
        // Row 3 would be the source's last row and must stay as it was.
        EXPECT_EQ(Row(*dest, 3), std::vector<uint32_t>(5, d)) << c.name;
    }
}

TEST_F(TransformDrawTest, RotationTurnsAnticlockwiseAsSeen)
{
    // Left half red, right half blue, turned a quarter about its centre: the
    // right half ends up on top.
    auto source = Make(8, 8, 0xFFFF0000u);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 4; x < 8; ++x)
        {
            SetPixel(*source, x, y, 0xFF0000FFu);
        }
    }
    auto dest = Make(30, 30, 0xFF000000u);
    // The position (10, 10) plus the pivot (4, 4) puts the centre at (14, 14). The angle is in
    // radians.
    dest->BlitRotated(source.get(), 10.0f, 10.0f, Rect(0, 0, 8, 8), Rect(0, 0, 30, 30), Color::White,
                      DrawMode::Normal, M_PI / 2, 4.0f, 4.0f);
    // One pixel above and one below the centre. The limits of 200 and 50 leave room for bilinear
    // mixing near the seam but still tell the two colours apart.
    const uint32_t above = PixelAt(*dest, 13, 13);
    const uint32_t below = PixelAt(*dest, 13, 16);
    EXPECT_GT(above & 0xFF, 200u) << std::hex << above;
    EXPECT_LT((above >> 16) & 0xFF, 50u) << std::hex << above;
    EXPECT_GT((below >> 16) & 0xFF, 200u) << std::hex << below;
    EXPECT_LT(below & 0xFF, 50u) << std::hex << below;
    EXPECT_EQ(PixelAt(*dest, 5, 5), 0xFF000000u);

    // A rectangle only one pixel wide has no 2 x 2 neighbourhood.
    auto thin = Make(5, 5, 0u);
    // The rectangle decides, not the picture: the source is 8 pixels wide but only one column may
    // be used.
    thin->BlitF(source.get(), 1.0f, 1.0f, Rect(0, 0, 1, 4), Rect(0, 0, 5, 5), Color::White, DrawMode::Normal);
    EXPECT_EQ(Row(*thin, 2), std::vector<uint32_t>(5, 0u));
}

TEST_F(TransformDrawTest, FastStretchSamplesNearestColumnsWithColourAndMode)
{
    auto source = Make(2, 1, 0xFFFF0000u);
    SetPixel(*source, 1, 0, 0xFF0000FFu);
    struct Case
    {
        const char* name;
        Color color;
        DrawMode mode;
        std::vector<uint32_t> expected;
    };
    // Two columns stretched to four give each source column two neighbours of its own colour,
    // without mixing. The normal path turns 255 into 254, and at alpha 128 over black into 127.
    // The additive path adds white-tinted pixels unchanged and keeps 255.
    const Case cases[] = {
        {"normal", Color::White, DrawMode::Normal, {0xFFFE0000u, 0xFFFE0000u, 0xFF0000FEu, 0xFF0000FEu}},
        {"additive", Color::White, DrawMode::Additive, {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}},
        {"tinted",
         Color(255, 255, 255, 128),
         DrawMode::Normal,
         {0xFF7F0000u, 0xFF7F0000u, 0xFF00007Fu, 0xFF00007Fu}},
    };
    for (const Case& c : cases)
    {
        auto dest = Make(4, 1, 0xFF000000u);
        dest->BlitStretched(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), c.color,
                            c.mode, true);
        EXPECT_EQ(Row(*dest, 0), c.expected) << c.name;
    }

    // Degenerate destinations return at once.
    auto dest = Make(4, 1, 0xFF000000u);
    // Zero width, zero height and negative width. A zero size leaves no ratio of source to
    // destination to compute, so both stretches must leave before that step.
    for (const Rect& r : {Rect(0, 0, 0, 1), Rect(0, 0, 4, 0), Rect(4, 0, -4, 1)})
    {
        dest->BlitStretched(source.get(), r, Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White,
                            DrawMode::Normal, true);
        dest->BlitStretched(source.get(), r, Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White,
                            DrawMode::Normal, false);
    }
    EXPECT_EQ(Row(*dest, 0), std::vector<uint32_t>(4, 0xFF000000u));
}

TEST_F(TransformDrawTest, SmoothStretchCoversOpaqueDestinationsAndHonoursColourAndMode)
{
    // An opaque picture over an opaque one replaces it (up to the 255 -> 254
    // of the composite); it must not come out half mixed.
    auto red = Make(2, 2, 0xFFFF0000u);
    auto blue = Make(2, 2, 0xFF0000FFu);
    // Equal sizes still go through the smooth path, so this isolates its blending from its
    // scaling.
    blue->BlitStretched(red.get(), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Color::White,
                        DrawMode::Normal, false);
    EXPECT_EQ(PixelAt(*blue, 1, 1), 0xFFFE0000u);

    auto white = Make(1, 1, 0xFFFFFFFFu);
    auto tinted = Make(2, 2, 0xFF000000u);
    // A single source pixel is enough for the smooth stretch, unlike the float blit, which needs 2
    // x 2. The tint costs one more unit than the plain draw: 253 against 254.
    tinted->BlitStretched(white.get(), Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2),
                          Color(255, 0, 0, 255), DrawMode::Normal, false);
    EXPECT_EQ(PixelAt(*tinted, 1, 1), 0xFFFD0000u);

    auto gray = Make(1, 1, 0xFF323232u);
    auto added = Make(2, 2, 0xFF646464u);
    // 100 + 50 = 150 = 0x96 in each channel, with no rounding loss.
    added->BlitStretched(gray.get(), Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), Color::White,
                         DrawMode::Additive, false);
    EXPECT_EQ(PixelAt(*added, 0, 1), 0xFF969696u);
}

TEST_F(TransformDrawTest, SmoothStretchAveragesWhenShrinkingAndKeepsEndsWhenEnlarging)
{
    auto ramp = Make(2, 1, 0xFF000000u);
    SetPixel(*ramp, 1, 0, 0xFFFFFFFFu);

    auto shrunk = Make(1, 1, 0u);
    shrunk->BlitStretched(ramp.get(), Rect(0, 0, 1, 1), Rect(0, 0, 2, 1), Rect(0, 0, 1, 1), Color::White,
                          DrawMode::Normal, false);
    // The mean of 0 and 255 lies between 127 and 128. One unit of slack below it allows for
    // integer rounding, while picking either source pixel alone would fail.
    const uint32_t mid = PixelAt(*shrunk, 0, 0) & 0xFF;
    EXPECT_GE(mid, 126u);
    EXPECT_LE(mid, 128u);

    auto enlarged = Make(7, 1, 0u);
    enlarged->BlitStretched(ramp.get(), Rect(0, 0, 7, 1), Rect(0, 0, 2, 1), Rect(0, 0, 7, 1), Color::White,
                            DrawMode::Normal, false);
    const std::vector<uint32_t> row = Row(*enlarged, 0);
    // The outer pixels must show the pure end colours (white as 254), so interpolation may not
    // shrink the ramp at its ends.
    EXPECT_EQ(row.front(), 0xFF000000u);
    EXPECT_EQ(row.back(), 0xFFFEFEFEu);
    // A strict rise rules out repeated source pixels, which nearest sampling would produce.
    for (size_t i = 1; i < row.size(); ++i)
    {
        EXPECT_GT(row[i] & 0xFF, row[i - 1] & 0xFF) << i;
    }
}

TEST_F(TransformDrawTest, StretchesOfHugeSourceRectanglesReadTheEdgesAndFinish)
{
    auto source = Make(2, 1, 0xFF0000FFu);
    SetPixel(*source, 1, 0, 0xFFFF0000u);
    // Two billion source pixels into four: the left half of the mapping lies
    // left of the picture, the right half right of it.
    for (const bool fast : {true, false})
    {
        auto dest = Make(4, 1, 0xFF000000u);
        dest->BlitStretched(source.get(), Rect(0, 0, 4, 1), Rect(-1000000000, 0, 2000000000, 1),
                            Rect(0, 0, 4, 1), Color::White, DrawMode::Normal, fast);
        EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF0000FEu) << fast;
        EXPECT_EQ(PixelAt(*dest, 3, 0), 0xFFFE0000u) << fast;
    }
}

TEST_F(TransformDrawTest, MatrixBlitCentresTheSourceOnThePosition)
{
    auto source = Make(4, 4, 0xFFFF0000u);
    auto dest = Make(20, 20, 0xFF000000u);
    // The identity matrix leaves size and angle alone, so only the placement is tested: a 4 x 4
    // source around (10, 10) covers 8 to 11. No unit is lost on this path and red stays 255.
    dest->BlitWithMatrix(source.get(), 10.0f, 10.0f, Matrix3(true), Rect(0, 0, 20, 20), Color::White,
                         DrawMode::Normal, Rect(0, 0, 4, 4), false);
    // The loop takes in a margin of two pixels on each side to catch a shift or an extra row.
    for (int y = 6; y < 14; ++y)
    {
        for (int x = 6; x < 14; ++x)
        {
            const bool inside = x >= 8 && x < 12 && y >= 8 && y < 12;
            EXPECT_EQ(PixelAt(*dest, x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(TransformDrawTest, TrianglesMoveByTheOffsetAndUseVertexColours)
{
    auto dest = Make(20, 20, 0xFF000000u);
    // All three texture coordinates are zero and no source is passed, so the colour can come only
    // from the vertices.
    const TexturedVertex triangle[3] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0xFF00FF00u},
        {10.0f, 0.0f, 0.0f, 0.0f, 0xFF00FF00u},
        {0.0f, 10.0f, 0.0f, 0.0f, 0xFF00FF00u},
    };
    dest->BlitTriangles(nullptr, triangle, 1, Rect(0, 0, 20, 20), Color::White, DrawMode::Normal, 5.0f, 5.0f,
                        false);
    // The offset moves the corners to (5, 5), (15, 5) and (5, 15), and (7, 7) is inside. Pixel (3,
    // 3) lies in the triangle before the move, so it proves that the offset was applied. Pixel
    // (14, 14) is within the bounding box but beyond the slanted edge.
    EXPECT_EQ(PixelAt(*dest, 7, 7), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*dest, 3, 3), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 14, 14), 0xFF000000u);
}

TEST_F(TransformDrawTest, RasteriserFormatFollowsForcedOpaqueFlagsOnly)
{
    struct Case
    {
        bool forced;
        bool hasTrans;
        bool hasAlpha;
        int format;
    };
    // Only flags forced to false for both transparency and alpha allow the format without alpha.
    // The last case has no forced flags and so must keep the alpha channel.
    const Case cases[] = {
        {true, false, false, PixelFormat_888},
        {true, true, false, PixelFormat_8888},
        {true, false, true, PixelFormat_8888},
        {false, false, false, PixelFormat_8888},
    };
    for (const Case& c : cases)
    {
        MemoryImage image(&mServices);
        if (c.forced)
        {
            image.SetForcedAlphaFlags(c.hasTrans, c.hasAlpha);
        }
        EXPECT_EQ(image.GetRasterPixelFormat(), c.format);
    }
}

// Every draw, aimed across the clip's and the image's edges: pixels outside
// the clip keep their canary value and the sentinel survives.
TEST_F(TransformDrawTest, NoDrawTouchesPixelsOutsideItsClipOrTheSentinel)
{
    // An opaque value with three different channels, so a stray blend, clear or copy is bound to
    // alter it.
    const uint32_t canary = 0xFF123456u;
    // Partial alpha with one clear corner makes the draws blend instead of copy. The palettised
    // picture is opaque and leads them through the table lookup.
    auto sprite = Make(8, 8, 0xC0FFFFFFu);
    SetPixel(*sprite, 0, 0, 0x00000000u);
    auto paletted = Make(8, 8, 0xFF808080u);
    ASSERT_TRUE(paletted->Palletize());
    // Covers columns and rows 5 to 14 of a 20 x 20 image, leaving a canary border on all four
    // sides.
    const Rect clip(5, 5, 10, 10);
    using Draw = std::function<void(MemoryImage&, MemoryImage*)>;
    // A case with clipped false is held to the sentinel alone, either because the draw takes no
    // clip or because its clip exceeds the image. usesSource defaults to true, and fills, lines,
    // spans and outlines switch it off since an empty source means nothing to them.
    struct Case
    {
        const char* name;
        Draw draw;
        bool clipped; // takes the clip rectangle
        bool usesSource = true;
    };
    const Matrix3 identity(true);
    // Unequal scaling followed by a turn of 0.7 radians, so that no edge of the drawn picture runs
    // along a pixel row or column.
    Matrix3 turned(true);
    turned.Scale(3.0f, 1.5f);
    turned.Rotate(0.7f);
    // Reaches far beyond the image on every side. The vertex colours are zero, yet the clipped
    // case still expects changed pixels, so zero must not make the triangle invisible.
    const TexturedVertex big[3] = {
        {-50.0f, -50.0f, 0.0f, 0.0f, 0u}, {200.0f, 0.0f, 1.0f, 0.0f, 0u}, {0.0f, 200.0f, 0.0f, 1.0f, 0u}};
    // The lambdas capture by reference, so the clip, matrices and vertices they use are declared
    // before the table and must outlive it.
    const Case cases[] = {
        {"rotated",
         [&](MemoryImage& d, MemoryImage* s) {
             d.BlitRotated(s, 2.0f, 3.0f, Rect(0, 0, 8, 8), clip, Color::White, DrawMode::Normal, 0.5, 4.0f,
                           4.0f);
         },
         true},
        {"rotated off the source",
         [&](MemoryImage& d, MemoryImage* s)
         {
             // The rectangle starts 4 pixels before the 8 x 8 source and ends far behind it, so
             // most samples depend on how reads outside the picture are handled.
             d.BlitRotated(s, -5.0f, -5.0f, Rect(-4, -4, 30, 30), clip, Color(10, 20, 30, 200),
                           DrawMode::Additive, 0.2, 15.0f, 15.0f);
         },
         true},
        {"float",
         [&](MemoryImage& d, MemoryImage* s)
         { d.BlitF(s, 11.5f, 11.5f, Rect(0, 0, 8, 8), clip, Color::White, DrawMode::Normal); },
         true},
        {"fast stretch",
         [&](MemoryImage& d, MemoryImage* s) {
             // The destination spans -10 to 29 and passes the clip and the image on all sides, so
             // sampling has to start in the middle of the source.
             d.BlitStretched(s, Rect(-10, -10, 40, 40), Rect(0, 0, 8, 8), clip, Color::White,
                             DrawMode::Normal, true);
         },
         true},
        {"fast stretch off the source",
         [&](MemoryImage& d, MemoryImage* s)
         {
             d.BlitStretched(s, Rect(0, 0, 20, 20), Rect(-8, -8, 40, 40), clip, Color(255, 0, 0, 128),
                             DrawMode::Additive, true);
         },
         true},
        {"smooth stretch",
         [&](MemoryImage& d, MemoryImage* s) {
             d.BlitStretched(s, Rect(3, 3, 30, 7), Rect(0, 0, 8, 8), clip, Color::White, DrawMode::Normal,
                             false);
         },
         true},
        {"smooth stretch off the source",
         [&](MemoryImage& d, MemoryImage* s)
         {
             d.BlitStretched(s, Rect(0, 0, 20, 20), Rect(-3, 5, 20, 9), clip, Color(0, 255, 0, 255),
                             DrawMode::Normal, false);
         },
         true},
        {"matrix",
         [&](MemoryImage& d, MemoryImage* s) {
             d.BlitWithMatrix(s, 10.0f, 10.0f, turned, clip, Color::White, DrawMode::Normal, Rect(0, 0, 8, 8),
                              true);
         },
         true},
        {"matrix, clip beyond the image",
         [&](MemoryImage& d, MemoryImage* s)
         {
             // A clip larger than the image must itself be cut to the image, or rows and columns
             // outside the buffer would be written.
             d.BlitWithMatrix(s, 10.0f, 10.0f, turned, Rect(-100, -100, 1000, 1000), Color::White,
                              DrawMode::Normal, Rect(0, 0, 8, 8), false);
         },
         false},
        {"matrix off the source",
         [&](MemoryImage& d, MemoryImage* s)
         {
             d.BlitWithMatrix(s, 10.0f, 10.0f, identity, clip, Color::White, DrawMode::Normal,
                              Rect(-8, -8, 30, 30), true);
         },
         true},
        {"triangles",
         [&](MemoryImage& d, MemoryImage* s)
         { d.BlitTriangles(s, big, 1, clip, Color(255, 255, 255, 100), DrawMode::Normal, 1.0f, 1.0f, true); },
         true},
        {"triangles, clip beyond the image",
         [&](MemoryImage& d, MemoryImage* s) {
             d.BlitTriangles(s, big, 1, Rect(-5, -5, 100, 100), Color::White, DrawMode::Normal, 0.0f, 0.0f,
                             false);
         },
         false},
        {"blit off both",
         [&](MemoryImage& d, MemoryImage* s)
         { d.Blit(s, 16, -3, Rect(-2, 0, 12, 12), Color::White, DrawMode::Normal); },
         false},
        {"fill off",
         [&](MemoryImage& d, MemoryImage*)
         { d.FillRect(Rect(-5, 15, 50, 50), Color(1, 2, 3, 100), DrawMode::Normal); },
         false, false},
        {"line off",
         [&](MemoryImage& d, MemoryImage*)
         { d.DrawLine(-30.0, 5.0, 50.0, 25.0, Color::White, DrawMode::Additive); },
         false, false},
        {"spans off",
         [&](MemoryImage& d, MemoryImage*)
         {
             // Both spans reach outside the 20 x 20 image.
             const Span spans[] = {Span(-1, 0, 5), Span(19, 15, 10)};
             d.FillSpans(spans, 2, Color::White, DrawMode::Normal);
         },
         false, false},
        {"outline off",
         [&](MemoryImage& d, MemoryImage*)
         { d.DrawRect(Rect(15, 15, 10, 10), Color::White, DrawMode::Normal); },
         false, false},
    };
    // An empty source draws nothing, wherever its rectangle points.
    MemoryImage empty(&mServices);
    // First pass: an image without pixels as the source. Any changed pixel would mean that the
    // draw read something that does not exist.
    for (const Case& c : cases)
    {
        if (!c.usesSource)
        {
            continue;
        }
        auto untouched = Make(20, 20, canary);
        c.draw(*untouched, &empty);
        for (int i = 0; i < 400; ++i)
        {
            ASSERT_EQ(untouched->GetBits()[i], canary) << c.name << " from an empty source";
        }
    }
    for (const Case& c : cases)
    {
        for (MemoryImage* source : {sprite.get(), paletted.get()})
        {
            // A new destination for every draw, so a stray pixel can be blamed on one case and one
            // source.
            auto dest = Make(20, 20, canary);
            c.draw(*dest, source);
            // Checked before the early exit below, because it is the only demand on cases without
            // a usable clip.
            ASSERT_TRUE(SentinelIntact(*dest)) << c.name;
            if (!c.clipped)
            {
                continue;
            }
            // Counts changes within the clip, so that a draw which does nothing at all cannot pass
            // the test of the border.
            int changedInside = 0;
            for (int y = 0; y < 20; ++y)
            {
                for (int x = 0; x < 20; ++x)
                {
                    // The right and bottom edges are exclusive: 5 + 10 = 15 is already outside.
                    const bool inside = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY &&
                                        y < clip.mY + clip.mHeight;
                    if (!inside)
                    {
                        ASSERT_EQ(PixelAt(*dest, x, y), canary) << c.name << " at " << x << "," << y;
                    }
                    else if (PixelAt(*dest, x, y) != canary)
                    {
                        ++changedInside;
                    }
                }
            }
            EXPECT_GT(changedInside, 0) << c.name;
        }
    }
}

} // namespace
} // namespace Tern
