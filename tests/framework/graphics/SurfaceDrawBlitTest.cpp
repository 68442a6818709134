// Unscaled blits into 565, 555 and 32-bit surfaces: the run paths, the
// volatile path, DirectDraw copies, mirrored blits, and cutting to the source.

#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

namespace
{

using SurfaceDrawTest::k555;
using SurfaceDrawTest::k565;
using SurfaceDrawTest::k888;
using SurfaceDrawTest::MakeSource;
using SurfaceDrawTest::SurfaceDrawDisplay;
using Tern::Color;
using Tern::DrawMode;
using Tern::Rect;

const uint32_t kColorBits888 = 0x00FFFFFF;

struct BlitCase
{
    const char* name;
    int depth;
    uint32_t background; // native
    uint32_t source;     // ARGB
    bool isVolatile;
    Color color;
    DrawMode mode;
    uint32_t expected; // native
};

// Worked by hand from the native (premultiplied, display-format) source
// pixels and the masks.
const BlitCase kBlitCases[] = {
    {"opaque copy 888", k888, 0x000000, 0xFF336699, false, Color::White, DrawMode::Normal, 0x336699},
    {"opaque copy 565", k565, 0x0000, 0xFF336699, false, Color::White, DrawMode::Normal, 0x3333},
    {"transparent pixel leaves the destination", k565, 0x1234, 0x00FFFFFF, false, Color::White,
     DrawMode::Normal, 0x1234},
    {"half white over black 888", k888, 0x000000, 0x80FFFFFF, false, Color::White, DrawMode::Normal,
     0x808080},
    {"colourised red 565", k565, 0x0000, 0xFFFFFFFF, false, Color(255, 0, 0, 255), DrawMode::Normal, 0xF000},
    {"colourised red 888", k888, 0x000000, 0xFFFFFFFF, false, Color(255, 0, 0, 255), DrawMode::Normal,
     0xFE0000},
    {"half colourised red over black 888", k888, 0x000000, 0xFFFFFFFF, false, Color(255, 0, 0, 128),
     DrawMode::Normal, 0x7F0000},
    {"half colourised red over white 888", k888, 0xFFFFFF, 0xFFFFFFFF, false, Color(255, 0, 0, 128),
     DrawMode::Normal, 0xFF7F7F},
    {"half colourised red over black 565", k565, 0x0000, 0xFFFFFFFF, false, Color(255, 0, 0, 128),
     DrawMode::Normal, 0x7800},
    {"half colourised red over white 565", k565, 0xFFFF, 0xFFFFFFFF, false, Color(255, 0, 0, 128),
     DrawMode::Normal, 0xFBEF},
    {"additive white saturates 888", k888, 0xC8C8C8, 0xFFFFFFFF, false, Color::White, DrawMode::Additive,
     0xFFFFFF},
    {"additive white saturates 555", k555, 0x4210, 0xFFFFFFFF, false, Color::White, DrawMode::Additive,
     0x7FFF},
    {"additive black changes nothing", k565, 0x1234, 0xFF000000, false, Color::White, DrawMode::Additive,
     0x1234},
    {"additive half white scaled by half red 888", k888, 0x000000, 0x80FFFFFF, false, Color(255, 0, 0, 128),
     DrawMode::Additive, 0x400000},
    // The volatile path rounds differently from the premultiplied one.
    {"volatile half white 888", k888, 0x000000, 0x80FFFFFF, true, Color::White, DrawMode::Normal, 0x7F7F7F},
    {"volatile half white 565", k565, 0x0000, 0x80FFFFFF, true, Color::White, DrawMode::Normal, 0x7BEF},
    // M x c x A reaches 4.13e9 for the red of 565.
    {"volatile white 565", k565, 0x0000, 0xFFFFFFFF, true, Color::White, DrawMode::Normal, 0xF7DE},
    // 16-bit masks take M x c x A whole; dividing c x A first loses a step.
    {"volatile half dark grey 565", k565, 0x0000, 0x80212121, true, Color::White, DrawMode::Normal, 0x1082},
};

TEST(SurfaceDrawBlitTest, BlitsWriteHandComputedPixels)
{
    for (const BlitCase& c : kBlitCases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(c.depth);
        auto screen = display.MakeScreen(4, 4, c.background);
        auto source = MakeSource(2, 2, std::vector<uint32_t>(4, c.source));
        source->SetVolatile(c.isVolatile);
        screen->Blit(source.get(), 1, 1, Rect(0, 0, 2, 2), c.color, c.mode);
        const uint32_t mask = c.depth == k888 ? kColorBits888 : 0xFFFF;
        EXPECT_EQ(c.expected, SurfaceDrawDisplay::RawPixel(*screen, 2, 2) & mask);
        EXPECT_EQ(c.background, SurfaceDrawDisplay::RawPixel(*screen, 0, 0) & mask) << "outside the blit";
        EXPECT_EQ(c.isVolatile, source->mNativeAlphaData == nullptr) << "volatile sources build no cache";
    }
}

// A row (a, b, c) mirrored at x lands as c, b, a, also when the destination
// cuts it on either side; a palettised source reads through its indices.
TEST(SurfaceDrawBlitTest, MirroredBlitsReverseTheRow)
{
    const uint32_t a = 0xFF110000;
    const uint32_t b = 0xFF002200;
    const uint32_t c = 0xFF000033;
    const uint32_t none = 0x000000;
    struct Case
    {
        int x;
        bool palettised;
        DrawMode mode;
        std::vector<uint32_t> row; // native, 4 pixels
    };
    const Case cases[] = {
        {1, false, DrawMode::Normal, {none, 0x000033, 0x002200, 0x110000}},
        {1, true, DrawMode::Normal, {none, 0x000033, 0x002200, 0x110000}},
        {1, false, DrawMode::Additive, {none, 0x000033, 0x002200, 0x110000}},
        {-1, false, DrawMode::Normal, {0x002200, 0x110000, none, none}},
        {2, true, DrawMode::Additive, {none, none, 0x000033, 0x002200}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << k.x << (k.palettised ? " palettised" : "")
                                        << (k.mode == DrawMode::Additive ? " additive" : ""));
        SurfaceDrawDisplay display(k888);
        auto screen = display.MakeScreen(4, 1, 0x000000);
        auto source = MakeSource(3, 1, {a, b, c});
        if (k.palettised)
        {
            ASSERT_TRUE(source->Palletize());
        }
        screen->BlitMirrored(source.get(), k.x, 0, Rect(0, 0, 3, 1), Color::White, k.mode);
        std::vector<uint32_t> row = SurfaceDrawDisplay::RawRow(*screen, 0);
        for (uint32_t& pixel : row)
        {
            pixel &= kColorBits888;
        }
        EXPECT_EQ(k.row, row);
    }
}

// A source rectangle reaching past the source picture is cut to it, the
// destination moving with it; nothing is read or written outside.
TEST(SurfaceDrawBlitTest, SourceRectanglesAreCutToTheSourcePicture)
{
    const uint32_t p = 0xFF00FF00;
    struct Case
    {
        const char* name;
        bool mirrored;
        bool partial; // a translucent pixel sends the blit down the run path
    };
    const Case cases[] = {{"copy", false, false}, {"runs", false, true}, {"mirrored", true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(k888);
        auto screen = display.MakeScreen(5, 5, 0x000000);
        auto source = MakeSource(2, 2, {p, p, p, c.partial ? 0x80FF0000 : p});
        if (c.mirrored)
        {
            screen->BlitMirrored(source.get(), 0, 0, Rect(-1, -1, 4, 4), Color::White, DrawMode::Normal);
        }
        else
        {
            screen->Blit(source.get(), 0, 0, Rect(-1, -1, 4, 4), Color::White, DrawMode::Normal);
        }
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 5; ++x)
            {
                // The picture sits one pixel in, as its place in the rectangle
                // says; mirrored, the rectangle's spare column on the right
                // lands on the left, so it sits one pixel in as well.
                const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
                const uint32_t pixel = SurfaceDrawDisplay::RawPixel(*screen, x, y) & kColorBits888;
                if (!inside)
                {
                    EXPECT_EQ(0u, pixel) << x << "," << y;
                }
                else if (!(c.partial && x == 2 && y == 2))
                {
                    EXPECT_EQ(0x00FF00u, pixel) << x << "," << y;
                }
            }
        }
    }
}

// Opaque pictures that have a surface are copied by DirectDraw; a
// translucent pixel sends the same picture down the run path. A copy that
// fails wrote nothing, so the destination keeps its pixels in memory.
TEST(SurfaceDrawBlitTest, SurfacePicturesAreCopiedByDirectDraw)
{
    const uint32_t red = 0xFFFF0000;
    const uint32_t grey = 0xFF808080;
    struct Case
    {
        const char* name;
        uint32_t corner; // the source's top-left pixel
        bool failBlt;
        int expectedBlts;
        bool destKeepsBits;
        uint32_t expectedCorner; // ARGB read back at the destination's (1, 1)
    };
    const Case cases[] = {
        {"opaque", red, false, 1, false, red},
        {"colour keyed", 0x00000000, false, 1, false, grey},
        {"one translucent pixel", 0x80FF0000, false, 0, false, 0xFFC04040},
        {"failing copy", red, true, 1, true, grey},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(k888);
        auto dest = display.MakeImage(4, 4, grey);
        ASSERT_TRUE(dest->GenerateSurface());
        auto source = display.MakeImage(2, 2, std::vector<uint32_t>{c.corner, red, red, red});
        source->GenerateSurface();
        if (c.failBlt)
        {
            display.Hardware().QueueFailure(Platform::DDrawCall::Blt, DDERR_SURFACEBUSY);
        }
        display.Hardware().SetCallLogging(true);
        dest->Blit(source.get(), 1, 1, Rect(0, 0, 2, 2), Color::White, DrawMode::Normal);
        display.Hardware().SetCallLogging(false);

        EXPECT_EQ(c.expectedBlts, display.Hardware().CountCalls(Platform::DDrawCall::Blt));
        EXPECT_EQ(c.destKeepsBits, dest->mBits != nullptr);
        EXPECT_EQ(c.expectedCorner, dest->GetBits()[1 * 4 + 1]);
        EXPECT_EQ(c.failBlt ? grey : red, dest->GetBits()[2 * 4 + 2]);
    }
}

// Mirrored blits check, as the others do, that the destination may be drawn
// in its surface. Memory pictures have no mirrored blit, so a translucent or
// kept-in-memory destination is left exactly as it was.
TEST(SurfaceDrawBlitTest, MirroredBlitsKeepPicturesThatLiveInMemory)
{
    const uint32_t translucent = 0x80404040;
    struct Case
    {
        const char* name;
        uint32_t pixel;
        bool keepInMemory;
    };
    const Case cases[] = {{"partial alpha", translucent, false}, {"kept in memory", 0xFF404040, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(k565);
        auto dest = display.MakeImage(3, 1, c.pixel);
        dest->mKeepInMemory = c.keepInMemory;
        auto source = MakeSource(3, 1, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
        dest->BlitMirrored(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DrawMode::Normal);
        EXPECT_EQ(nullptr, dest->mSurface);
        ASSERT_NE(nullptr, dest->mBits);
        EXPECT_EQ(c.pixel, dest->mBits[1]);
    }
}

} // namespace
