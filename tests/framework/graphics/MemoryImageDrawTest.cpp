/*
 * Pins the exact pixel values that fills, clears, lines and unscaled blits leave in a memory
 * image. A test builds its pictures with the fixture's Make, draws, then compares single pixels,
 * packed as 0xAARRGGBB, with values worked out by hand. The integer blends lose a unit in places,
 * so an expected 254 or 127 is part of the contract and changes when the rounding in a draw
 * changes. Tests that aim outside the picture also check the sentinel word behind the last pixel,
 * which an overrun would overwrite.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "tests/framework/graphics/ImageTestUtil.h"
#include "tests/framework/graphics/MemoryImageFixture.h"

namespace Tern
{
namespace
{

// Adds nothing to the shared fixture but gives these tests their own suite name. Googletest builds
// a new fixture object for each test, so no image services carry over from one test to the next.
class DrawTest : public MemoryImageFixture
{
};

TEST_F(DrawTest, FillRectCompositesOverTheDestinationAlpha)
{
    // One blend of color over a destination pixel. The same expected value serves the fill and the
    // straight line, so the two must round alike.
    struct Case
    {
        uint32_t dest;
        Color color;
        uint32_t expected;
    };
    // Half-transparent red over nothing keeps its alpha 128 but comes out as red 254, and over
    // opaque white it leaves 127 in green and blue. Alpha 0 changes nothing, while alpha 255
    // stores the colour exactly, whatever was below. An alpha of 999 is clamped to 255 like the
    // colour channels.
    const Case cases[] = {
        {0x00000000u, Color(255, 0, 0, 128), 0x80FE0000u},
        {0xFFFFFFFFu, Color(255, 0, 0, 128), 0xFFFF7F7Fu},
        {0x00000000u, Color(255, 255, 255, 0), 0x00000000u},
        {0x12345678u, Color(1, 2, 3, 255), 0xFF010203u},
        // Channels outside 0..255 are clamped, not spilled into neighbours.
        {0xFF000000u, Color(300, -20, 256, 255), 0xFFFF00FFu},
        {0xFF000000u, Color(300, 0, 0, 999), 0xFFFF0000u},
    };
    for (const Case& c : cases)
    {
        // Fills blend whatever the mode says, and so do straight lines.
        for (const DrawMode mode : {DrawMode::Normal, DrawMode::Additive})
        {
            auto image = Make(3, 3, c.dest);
            // The fill covers the centre pixel alone, so both corners must still hold the old
            // value. Pixel (2, 2) has to be untouched here because the line below blends over it,
            // and a second blend would give another result.
            image->FillRect(Rect(1, 1, 1, 1), c.color, mode);
            EXPECT_EQ(PixelAt(*image, 1, 1), c.expected) << std::hex << c.dest;
            EXPECT_EQ(PixelAt(*image, 0, 0), c.dest);
            EXPECT_EQ(PixelAt(*image, 2, 2), c.dest);
            // Row 2 from x = 0 to x = 2, with the last pixel included.
            image->DrawLine(0.0, 2.0, 2.0, 2.0, c.color, mode);
            EXPECT_EQ(PixelAt(*image, 2, 2), c.expected) << std::hex << c.dest;
        }
    }
}

TEST_F(DrawTest, FillsAndClearsStayInsideTheImage)
{
    auto image = Make(4, 4, 0xFF0000FFu);
    // Columns and rows -2 to 1 are asked for, of which 0 and 1 exist. Pixel (1, 1) is therefore
    // the last green one and (2, 2) stays blue.
    image->FillRect(Rect(-2, -2, 4, 4), Color(0, 255, 0), DrawMode::Normal);
    image->ClearRect(Rect(3, 3, 100, 100));
    image->FillRect(Rect(10, 10, 5, 5), Color(0, 255, 0), DrawMode::Normal);
    // The right edge is -2147483647 + 2147483647 = 0 and is exclusive, so the rectangle ends just
    // before column 0 and row 1 must show no red. The extreme values also exercise the clipping
    // arithmetic near the limits of int.
    image->FillRect(Rect(-2147483647, 1, 2147483647, 1), Color(255, 0, 0), DrawMode::Normal);
    EXPECT_EQ(PixelAt(*image, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*image, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*image, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*image, 3, 3), 0u);
    EXPECT_EQ(PixelAt(*image, 2, 1), 0xFF0000FFu);
    EXPECT_TRUE(SentinelIntact(*image));
}

TEST_F(DrawTest, StraightLinesFillTruncatedEnds)
{
    auto image = Make(12, 12, 0u);
    // The ends 10.2 and 2.7 truncate to 10 and 2. Both are drawn although the line is given from
    // right to left. White stays 255 here because a straight line goes through the fill, whereas a
    // slanted one would give 254.
    image->DrawLine(10.2, 5.0, 2.7, 5.0, Color(255, 255, 255), DrawMode::Normal);
    for (int x = 0; x < 12; ++x)
    {
        EXPECT_EQ(PixelAt(*image, x, 5), (x >= 2 && x <= 10) ? 0xFFFFFFFFu : 0u) << x;
    }
    // The vertical counterpart: 9.9 truncates to 9, so rows 7 to 9 are drawn and row 10 is not, as
    // it would be with rounding.
    image->DrawLine(1.0, 9.9, 1.0, 7.0, Color(255, 0, 0), DrawMode::Normal);
    EXPECT_EQ(PixelAt(*image, 1, 6), 0u);
    EXPECT_EQ(PixelAt(*image, 1, 7), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*image, 1, 9), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*image, 1, 10), 0u);
}

TEST_F(DrawTest, SlantedLinesWalkTheMajorAxisAndClipPerPixel)
{
    auto image = Make(6, 4, 0xFF000000u);
    // Four columns by two rows makes x the major axis, with one pixel per column. The row is x / 2
    // truncated, so x = 1 stays in row 0 and x = 3 in row 1, even though the line is given from
    // its far end.
    image->DrawLine(4.0, 2.0, 0.0, 0.0, Color(255, 128, 0), DrawMode::Normal);
    // Opaque line pixels take (c * 255 + 127) >> 8: 255 becomes 254.
    const uint32_t line = 0xFFFE7F00u;
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    // Each pixel of the line's colour must be in the list and the count must be five, which
    // together prove that exactly the listed pixels were drawn.
    int drawn = 0;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            if (PixelAt(*image, x, y) == line)
            {
                ++drawn;
                EXPECT_NE(std::find(expected.begin(), expected.end(), std::make_pair(x, y)), expected.end())
                    << x << "," << y;
            }
        }
    }
    EXPECT_EQ(drawn, 5);

    // Additive: k = channel x alpha / 255 is added with saturation, alpha 255.
    auto gray = Make(8, 8, 0x80646464u);
    // Red adds 255 x 128 / 255 = 128 to 100 and gives 0xE4, green adds nothing, and blue adds 200
    // x 128 / 255 = 100 and gives 0xC8. The destination alpha 0x80 becomes 0xFF.
    gray->DrawLine(0.0, 0.0, 7.0, 3.0, Color(255, 0, 200, 128), DrawMode::Additive);
    EXPECT_EQ(PixelAt(*gray, 0, 0), 0xFFE464C8u);

    // A line far across the image: only its pixels inside are drawn.
    auto small = Make(5, 5, 0u);
    // The diagonal passes through (0, 0) to (4, 4), so clipping must not shift it: pixel (1, 0)
    // beside it stays clear. Blue is 254 by the slanted-line formula.
    small->DrawLine(-100.0, -100.0, 100.0, 100.0, Color(0, 0, 255), DrawMode::Normal);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(PixelAt(*small, i, i), 0xFF0000FEu) << i;
    }
    EXPECT_EQ(PixelAt(*small, 1, 0), 0u);
    // C++ defines no conversion to int for values this large or for NaN. No pixel is expected for
    // these two calls, only that nothing is written behind the buffer.
    small->DrawLine(-1e300, 0.0, 1e300, 3.0, Color(0, 0, 255), DrawMode::Normal);
    small->DrawLine(std::nan(""), 0.0, 3.0, 3.0, Color(0, 0, 255), DrawMode::Normal);
    EXPECT_TRUE(SentinelIntact(*small));
}

TEST_F(DrawTest, OpaqueBlitCopiesRunsAndBlendsTranslucentPixels)
{
    // One pixel of each kind: opaque, fully clear but with white in its colour bits, translucent,
    // and opaque again. The white must never show, since alpha 0 means the destination is kept.
    auto source = Make(4, 1, 0u);
    SetPixel(*source, 0, 0, 0xFF102030u);
    SetPixel(*source, 1, 0, 0x00FFFFFFu);
    SetPixel(*source, 2, 0, 0x80FF0000u);
    SetPixel(*source, 3, 0, 0xFF405060u);
    // The picture was uniformly clear when Make scanned it. The flags are brought up to date now
    // that it also holds opaque and translucent pixels.
    source->ScanAlpha();

    // Opaque destination, white: the run-length path.
    auto opaque = Make(4, 1, 0xFFFFFFFFu);
    opaque->Blit(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(PixelAt(*opaque, 0, 0), 0xFF102030u);
    EXPECT_EQ(PixelAt(*opaque, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*opaque, 2, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(PixelAt(*opaque, 3, 0), 0xFF405060u);

    // Transparent destination: the exact over composite.
    auto clear = Make(4, 1, 0u);
    clear->Blit(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(PixelAt(*clear, 1, 0), 0u);
    EXPECT_EQ(PixelAt(*clear, 2, 0), 0x80FE0000u);

    // A colour tints and scales the alpha.
    auto tinted = Make(4, 1, 0u);
    // The position names where the source rectangle's corner lands, so source column 3 arrives at
    // column 0. At alpha 128 its channels 0x40, 0x50 and 0x60 each come out one lower.
    tinted->Blit(source.get(), 0, 0, Rect(3, 0, 1, 1), Color(255, 255, 255, 128), DrawMode::Normal);
    EXPECT_EQ(PixelAt(*tinted, 0, 0), 0x803F4F5Fu);

    // A palettised source reads through its table.
    auto paletted = Make(2, 1, 0xFF00FF00u);
    ASSERT_TRUE(paletted->Palletize());
    auto target = Make(2, 1, 0xFF000000u);
    target->Blit(paletted.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, DrawMode::Normal);
    EXPECT_EQ(PixelAt(*target, 1, 0), 0xFF00FF00u);
}

TEST_F(DrawTest, BlitCutsTheSourceToItsImageAndMovesTheDestination)
{
    auto source = Make(4, 4, 0xFFFF0000u);
    auto dest = Make(10, 10, 0xFF000000u);
    // Source rectangle hanging off the top-left: only (0, 0, 2, 2) exists,
    // and it lands where it would have landed.
    dest->Blit(source.get(), 3, 3, Rect(-2, -2, 4, 4), Color::White, DrawMode::Normal);
    EXPECT_EQ(PixelAt(*dest, 4, 4), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*dest, 6, 6), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*dest, 7, 7), 0xFF000000u);
    // Off the bottom-right of both.
    dest->Blit(source.get(), 8, 8, Rect(2, 2, 10, 10), Color::White, DrawMode::Normal);
    EXPECT_EQ(PixelAt(*dest, 9, 9), 0xFFFF0000u);
    // Source pixel (3, 3) is the only one that reaches the image, at (0, 0). Red added to opaque
    // black gives plain red.
    dest->Blit(source.get(), -3, -3, Rect(0, 0, 4, 4), Color::White, DrawMode::Additive);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 0xFF000000u);
    // Position plus width exceeds int here, and the next call starts from the smallest int with a
    // huge rectangle. That value is written as a subtraction because 2147483648 itself does not
    // fit an int.
    dest->Blit(source.get(), 2147483647, 0, Rect(0, 0, 4, 4), Color::White, DrawMode::Normal);
    dest->Blit(source.get(), 0, -2147483647 - 1, Rect(-5, -5, 2147483647, 2147483647), Color::White,
               DrawMode::Normal);
    EXPECT_TRUE(SentinelIntact(*dest));
}

TEST_F(DrawTest, AdditiveBlitSaturates)
{
    struct Case
    {
        uint32_t source;
        Color color;
        uint32_t expected;
    };
    // Destination (200, 100, 0) with alpha 0x40, which the add keeps.
    const Case cases[] = {
        {0xFFFFFFFFu, Color::White, 0x40FFFFFFu},
        {0xFF102030u, Color::White, 0x40D88430u},
        // Source alpha scales only when the source has partial alpha.
        {0x80FFFFFFu, Color::White, 0x40FFE37Fu},
        // k = alpha x channel / 255 = 100, 0, 255; added = k x s / 256.
        {0xFF808080u, Color(100, 0, 255, 255), 0x40FA647Fu},
    };
    for (const Case& c : cases)
    {
        auto source = Make(1, 1, c.source);
        auto dest = Make(1, 1, 0x40C86400u);
        dest->Blit(source.get(), 0, 0, Rect(0, 0, 1, 1), c.color, DrawMode::Additive);
        EXPECT_EQ(PixelAt(*dest, 0, 0), c.expected) << std::hex << c.source;
    }
}

TEST_F(DrawTest, UnknownModesAndForeignSourcesDrawNothing)
{
    auto source = Make(2, 2, 0xFFFFFFFFu);
    // A plain Image, not a MemoryImage. It gets a real size so that it cannot be turned away
    // merely for being empty.
    Image foreign;
    foreign.mWidth = 2;
    foreign.mHeight = 2;
    auto dest = Make(4, 4, 0xFF000000u);
    // A value other than the two modes these tests draw with. White on black would show at once if
    // a draw fell through to either blend.
    const DrawMode odd = static_cast<DrawMode>(2);
    dest->Blit(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, odd);
    dest->BlitF(source.get(), 0, 0, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, odd);
    dest->BlitStretched(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, odd,
                        true);
    dest->Blit(&foreign, 0, 0, Rect(0, 0, 2, 2), Color::White, DrawMode::Normal);
    dest->BlitStretched(&foreign, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White,
                        DrawMode::Normal, false);
    dest->BlitWithMatrix(&foreign, 2, 2, Matrix3(true), Rect(0, 0, 4, 4), Color::White, DrawMode::Normal,
                         Rect(0, 0, 2, 2), false);
    // The whole 4 x 4 buffer is checked, because the calls aim at different parts of it.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(dest->GetBits()[i], 0xFF000000u) << i;
    }
}

} // namespace
} // namespace Tern
