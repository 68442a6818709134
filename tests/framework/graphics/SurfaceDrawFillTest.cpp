// Fills and lines written straight into 565, 555 and 32-bit surfaces, and
// where they go when the surface may not take them.

#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

namespace
{

using SurfaceDrawTest::k555;
using SurfaceDrawTest::k565;
using SurfaceDrawTest::k888;
using SurfaceDrawTest::SurfaceDrawDisplay;
using Tern::Color;
using Tern::DrawMode;
using Tern::Rect;

const uint32_t kColorBits888 = 0x00FFFFFF;

struct PixelCase
{
    const char* name;
    int depth;
    uint32_t background; // native
    bool line;           // a slanted line from (0, 0) to (3, 3), else a fill of (1, 1, 2, 2)
    Color color;
    DrawMode mode;
    uint32_t expected; // native, at (1, 1)
};

// Worked by hand from the masks: a fill rounds c as (c + 1) x M / 256, a line
// as (c x M + M / 2) / 256, so white lines fall one step short on 16 bits.
const PixelCase kPixelCases[] = {
    {"white fill 565", k565, 0x0000, false, Color::White, DrawMode::Normal, 0xFFFF},
    {"white fill 555", k555, 0x0000, false, Color::White, DrawMode::Normal, 0x7FFF},
    {"white fill 888", k888, 0x000000, false, Color::White, DrawMode::Normal, 0xFFFFFF},
    {"half red over white 888", k888, 0xFFFFFF, false, Color(255, 0, 0, 128), DrawMode::Normal, 0xFE7F7F},
    // red 30, green 31, blue 15
    {"half red over white 565", k565, 0xFFFF, false, Color(255, 0, 0, 128), DrawMode::Normal, 0xF3EF},
    // 16-bit fills round the premultiplied colour up and the kept
    // destination by its mask; 32-bit ones do neither.
    {"half dark grey over black 565", k565, 0x0000, false, Color(7, 7, 7, 128), DrawMode::Normal, 0x0020},
    {"faint black over white 565", k565, 0xFFFF, false, Color(0, 0, 0, 17), DrawMode::Normal, 0xEF7D},
    {"additive white saturates 888", k888, 0xC8C8C8, false, Color::White, DrawMode::Additive, 0xFFFFFF},
    {"additive white saturates 565", k565, 0x8410, false, Color::White, DrawMode::Additive, 0xFFFF},
    {"additive black changes nothing", k565, 0x1234, false, Color::Black, DrawMode::Additive, 0x1234},
    {"additive half red 888", k888, 0x102030, false, Color(255, 0, 0, 128), DrawMode::Additive, 0x902030},
    {"white line 565", k565, 0x0000, true, Color::White, DrawMode::Normal, 0xF7DE},
    {"white line 555", k555, 0x0000, true, Color::White, DrawMode::Normal, 0x7BDE},
    {"white line 888", k888, 0x000000, true, Color::White, DrawMode::Normal, 0xFEFEFE},
    {"additive line 888", k888, 0x102030, true, Color(0, 0, 255, 255), DrawMode::Additive, 0x1020FF},
};

TEST(SurfaceDrawFillTest, FillsAndLinesWriteHandComputedPixels)
{
    for (const PixelCase& c : kPixelCases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(c.depth);
        auto screen = display.MakeScreen(4, 4, c.background);
        if (c.line)
        {
            screen->DrawLine(0.0, 0.0, 3.0, 3.0, c.color, c.mode);
        }
        else
        {
            screen->FillRect(Rect(1, 1, 2, 2), c.color, c.mode);
        }
        const uint32_t mask = c.depth == k888 ? kColorBits888 : 0xFFFF;
        EXPECT_EQ(c.expected, SurfaceDrawDisplay::RawPixel(*screen, 1, 1) & mask);
        EXPECT_EQ(c.background, SurfaceDrawDisplay::RawPixel(*screen, 3, 0) & mask) << "outside the draw";
    }
}

// Horizontal and vertical lines become one-pixel fills from the truncated
// ends, whichever end comes first.
TEST(SurfaceDrawFillTest, StraightLinesFillFromTruncatedEnds)
{
    struct Case
    {
        double x1, y1, x2, y2;
        bool horizontal;
    };
    const Case cases[] = {{10.7, 5.0, 3.2, 5.0, true}, {5.0, 10.7, 5.0, 3.2, false}};
    for (const Case& c : cases)
    {
        SurfaceDrawDisplay display(k565);
        auto screen = display.MakeScreen(16, 16, 0x0000);
        screen->DrawLine(c.x1, c.y1, c.x2, c.y2, Color::White, DrawMode::Normal);
        for (int i = 0; i < 16; ++i)
        {
            const uint32_t pixel = c.horizontal ? SurfaceDrawDisplay::RawPixel(*screen, i, 5)
                                                : SurfaceDrawDisplay::RawPixel(*screen, 5, i);
            // A fill, so white is full white here.
            EXPECT_EQ(i >= 3 && i <= 10 ? 0xFFFFu : 0u, pixel) << "at " << i;
        }
        EXPECT_EQ(0u, SurfaceDrawDisplay::RawPixel(*screen, 4, 4));
    }
}

// Nobody clips slanted lines or trusts fill rectangles: both stay inside the
// surface, whatever they are given.
TEST(SurfaceDrawFillTest, LinesAndFillsStayInsideTheSurface)
{
    SurfaceDrawDisplay display(k888);
    auto screen = display.MakeScreen(8, 8, 0x000000);

    screen->DrawLine(-5.0, -5.0, 20.0, 20.0, Color::White, DrawMode::Normal);
    screen->DrawLine(-10.0, 3.0, -2.0, 9.0, Color::White, DrawMode::Additive);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            EXPECT_EQ(x == y ? 0xFEFEFEu : 0u, SurfaceDrawDisplay::RawPixel(*screen, x, y) & kColorBits888)
                << x << "," << y;
        }
    }

    // Straight to the writers, which have no caller to clip for them.
    EXPECT_TRUE(screen->FillRectNormal(Rect(-4, 6, 100, 100), Color(0, 0, 255, 255)));
    EXPECT_TRUE(screen->FillRectAdditive(Rect(-1000, -1000, 1001, 1001), Color(0, 255, 0, 255)));
    EXPECT_FALSE(screen->FillRectNormal(Rect(8, 0, 5, 5), Color::White)) << "nothing of it is inside";
    EXPECT_EQ(0xFEFFFEu, SurfaceDrawDisplay::RawPixel(*screen, 0, 0) & kColorBits888);
    EXPECT_EQ(0x0000FFu, SurfaceDrawDisplay::RawPixel(*screen, 7, 7) & kColorBits888);
    EXPECT_EQ(0u, SurfaceDrawDisplay::RawPixel(*screen, 7, 5) & kColorBits888);
}

// The in-memory copies go only when the surface was really written; a
// picture that may not or cannot be drawn in the surface is drawn in memory.
TEST(SurfaceDrawFillTest, MemoryCopiesAreDroppedOnlyAfterASurfaceWrite)
{
    const uint32_t grey = 0xFF808080;
    const Rect area(0, 0, 2, 2);

    {
        SCOPED_TRACE("a written surface is the only copy");
        SurfaceDrawDisplay display(k565);
        auto image = display.MakeImage(2, 2, grey);
        image->FillRect(area, Color::White, DrawMode::Normal);
        ASSERT_NE(nullptr, image->mSurface);
        EXPECT_EQ(nullptr, image->mBits);
        EXPECT_EQ(0xFFFFu, SurfaceDrawDisplay::RawPixel(*image, 1, 1));
    }
    {
        SCOPED_TRACE("a surface that fails to lock is not drawn and the pixels stay");
        SurfaceDrawDisplay display(k565);
        auto image = display.MakeImage(2, 2, grey);
        ASSERT_TRUE(image->GenerateSurface());
        display.Hardware().QueueFailure(Platform::DDrawCall::Lock, DDERR_SURFACELOST, 2);
        image->FillRect(area, Color::White, DrawMode::Normal);
        image->DrawLine(0.0, 0.0, 1.0, 1.0, Color::White, DrawMode::Normal);
        ASSERT_NE(nullptr, image->mBits);
        EXPECT_EQ(grey, image->mBits[3]);
    }
    {
        SCOPED_TRACE("no surface can be made: the fill is drawn in memory");
        SurfaceDrawDisplay display(k888);
        auto image = display.MakeImage(2, 2, grey);
        display.Hardware().QueueFailure(Platform::DDrawCall::CreateSurface, DDERR_OUTOFMEMORY);
        image->FillRect(area, Color::White, DrawMode::Normal);
        EXPECT_EQ(nullptr, image->mSurface);
        ASSERT_NE(nullptr, image->mBits);
        EXPECT_EQ(0xFFFFFFFFu, image->mBits[3]);
    }
    {
        SCOPED_TRACE("transparent pixels without a corner key: memory, and the surface goes");
        SurfaceDrawDisplay display(k888);
        auto image = display.MakeImage(2, 2, std::vector<uint32_t>{0x00000000, grey, grey, grey});
        ASSERT_TRUE(image->GenerateSurface());
        image->FillRect(Rect(1, 1, 1, 1), Color::White, DrawMode::Normal);
        EXPECT_EQ(nullptr, image->mSurface);
        ASSERT_NE(nullptr, image->mBits);
        EXPECT_EQ(0xFFFFFFFFu, image->mBits[3]);
        EXPECT_EQ(0x00000000u, image->mBits[0]);
    }
}

// The screen and the cursor areas have their surface from the display: when
// it cannot be locked or may not be touched, the draw is skipped (there are
// no pixels in memory to fall back on).
TEST(SurfaceDrawFillTest, AnAdoptedSurfaceThatCannotBeDrawnIsLeftAlone)
{
    SurfaceDrawDisplay display(k565);
    auto screen = display.MakeScreen(4, 4, 0x1234);

    display.Hardware().QueueFailure(Platform::DDrawCall::Lock, DDERR_SURFACEBUSY, 3);
    screen->FillRect(Rect(0, 0, 4, 4), Color::White, DrawMode::Normal);
    screen->DrawLine(0.0, 0.0, 3.0, 2.0, Color::White, DrawMode::Normal);
    screen->DrawLine(0.0, 1.0, 3.0, 1.0, Color::White, DrawMode::Additive);

    screen->mNoSoftwareAccess = true;
    screen->FillRect(Rect(0, 0, 4, 4), Color::White, DrawMode::Normal);
    screen->DrawLine(0.0, 0.0, 3.0, 2.0, Color::White, DrawMode::Normal);
    screen->mNoSoftwareAccess = false;

    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(0x1234u, SurfaceDrawDisplay::RawPixel(*screen, x, y));
        }
    }
}

} // namespace
