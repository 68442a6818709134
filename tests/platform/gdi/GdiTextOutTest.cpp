/*
 * Draws text into small in-memory surfaces and inspects the pixels, once for each of four pixel
 * formats. Draw opens a fresh context on a Canvas, sets font, colours, mode and clip, draws one
 * string and returns the metrics and width it measured, from which the tests work out where ink
 * may appear. Changed then gives the bounds of the altered pixels, and BorderIntact shows whether
 * anything was written outside the surface. The final test needs no format parameter: it covers
 * which bitmaps CreateSurfaceDC accepts and what the calls return for bad arguments.
 */
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"

using namespace GdiTest;

namespace
{

// The two 32-bit entries differ only in the order of red and blue, so drawing that ignores the
// masks fails on one of them. 565 has a sixth green bit and no spare bit, while 555 has five bits
// per channel and one spare.
const PixelFormat FORMATS[] = {
    {"888", 32, 0xFF0000, 0x00FF00, 0x0000FF},
    {"bgr888", 32, 0x0000FF, 0x00FF00, 0xFF0000},
    {"565", 16, 0xF800, 0x07E0, 0x001F},
    {"555", 16, 0x7C00, 0x03E0, 0x001F},
};

// The bits above the colour masks: alpha on 32-bit surfaces, the spare bit
// on 555. They must come through drawing untouched.
uint32_t SpareBits(const PixelFormat& f)
{
    const uint32_t all = f.bitCount == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    // Gives 0x5A000000 for the 32-bit formats, 0x8000 for 555 and 0 for 565, whose masks use all
    // 16 bits. The 32-bit pattern mixes ones and zeros, so both setting and clearing the top byte
    // would show.
    return all & ~(f.redMask | f.greenMask | f.blueMask) & (f.bitCount == 32 ? 0x5A000000u : 0x8000u);
}

int Shift(uint32_t mask)
{
    int shift = 0;
    // The mask must have a bit set, or the loop finds nothing to stop at. For 0x07E0 it ends at 5.
    while (((mask >> shift) & 1) == 0)
    {
        ++shift;
    }
    return shift;
}

int Bits(uint32_t mask)
{
    // The number of set bits equals the channel's width because the masks in FORMATS have no gaps:
    // 0x07E0 gives 6.
    return __builtin_popcount(mask);
}

uint32_t Channel(uint32_t mask, int value)
{
    // Takes a value from 0 to 255 and keeps its top bits without rounding. Green 100 in 565 is 100
    // >> 2 = 25, shifted left by 5 to 0x0320.
    return (uint32_t(value) >> (8 - Bits(mask))) << Shift(mask);
}

uint32_t Pack(const PixelFormat& f, int r, int g, int b)
{
    return Channel(f.redMask, r) | Channel(f.greenMask, g) | Channel(f.blueMask, b);
}

// Returns the channel at its own depth, not widened to 8 bits, so values compare only within the
// same mask.
uint32_t Raw(uint32_t pixel, uint32_t mask)
{
    return (pixel & mask) >> Shift(mask);
}

struct Box
{
    // The inverted limits let the first changed pixel set all four edges. Right and bottom are
    // inclusive, and with a count of 0 the edges mean nothing.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
};

// The changed pixels of the visible surface, border excluded.
Box Changed(const Canvas& canvas, uint32_t background)
{
    Box box;
    for (int y = 0; y < canvas.height; ++y)
    {
        for (int x = 0; x < canvas.width; ++x)
        {
            if (canvas.Get(x, y) != background)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    }
    return box;
}

bool BorderIntact(const Canvas& canvas, uint32_t background)
{
    for (int y = -Canvas::BORDER; y < canvas.height + Canvas::BORDER; ++y)
    {
        for (int x = -Canvas::BORDER; x < canvas.width + Canvas::BORDER; ++x)
        {
            const bool inside = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
            if (!inside && canvas.Get(x, y) != background)
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class GdiTextOut : public testing::TestWithParam<PixelFormat>
{
protected:
    // Every channel of the background stays non-zero even at five bits (2, 4 and 8), so a channel
    // wrongly cleared is visible. The background is computed from format, which must therefore
    // stay declared before it.
    GdiTextOut() : format(GetParam()), background(Pack(format, 16, 32, 64) | SpareBits(format)) {}

    struct Drawn
    {
        TEXTMETRICA tm;
        int width;
    };

    // Draws with a fresh context, as a surface's GetDC gives one per frame.
    Drawn Draw(Canvas& canvas, HFONT font, int x, int y, const char* text, COLORREF color,
               int mode = TRANSPARENT, const RECT* clip = nullptr, COLORREF backColor = RGB(255, 255, 255))
    {
        SurfaceDC dc(canvas);
        EXPECT_NE(nullptr, dc.Get());
        const HGDIOBJ previous = SelectObject(dc.Get(), font);
        SetBkMode(dc.Get(), mode);
        SetBkColor(dc.Get(), backColor);
        SetTextColor(dc.Get(), color);
        if (clip != nullptr)
        {
            // A new context starts with the whole surface as its clip, so intersecting here leaves
            // exactly the part of the given rectangle that lies on the surface.
            IntersectClipRect(dc.Get(), clip->left, clip->top, clip->right, clip->bottom);
        }
        Drawn drawn;
        GetTextMetricsA(dc.Get(), &drawn.tm);
        // Measured in the same context with the font still selected, so the width and metrics
        // belong to the text drawn next.
        drawn.width = MeasureWidth(dc.Get(), text);
        EXPECT_TRUE(TextOutA(dc.Get(), x, y, text, int(std::strlen(text))));
        SelectObject(dc.Get(), previous);
        return drawn;
    }

    const PixelFormat format;
    const uint32_t background;
};

INSTANTIATE_TEST_SUITE_P(Formats, GdiTextOut, testing::ValuesIn(FORMATS),
                         [](const testing::TestParamInfo<PixelFormat>& info)
                         { return std::string("f") + info.param.name; });

TEST_P(GdiTextOut, GlyphSitsOnTheBaselineInsideItsCell)
{
    ScopedFont font(MakeFont("Arial", 16));
    Canvas canvas(format, 64, 40, background);
    const Drawn drawn = Draw(canvas, font.Get(), 10, 8, "H", RGB(255, 255, 255));
    const Box box = Changed(canvas, background);
    ASSERT_GT(box.count, 0);
    // The baseline is the first row below the letter. With an ascent of 14 at this size it is row
    // 22, so the last row of ink is 21.
    const int baseline = 8 + drawn.tm.tmAscent;
    // H stands on the baseline; its top is Arial's cap height (1467 of 2048
    // units, 11.5 pixels) above it.
    EXPECT_EQ(baseline - 1, box.bottom);
    // A height of 11.5 pixels may touch 11 or 12 rows, depending on whether the faint top row
    // changes the pixel, so the top may be row 10 or 11.
    EXPECT_GE(box.top, baseline - 12);
    EXPECT_LE(box.top, baseline - 11);
    EXPECT_GT(box.left, 10);
    EXPECT_LT(box.right, 10 + drawn.width);
    EXPECT_TRUE(BorderIntact(canvas, background));
}

TEST_P(GdiTextOut, FullyCoveredPixelsTakeTheColourAndTheRestBlend)
{
    ScopedFont font(MakeFont("Arial", 40, true));
    Canvas canvas(format, 80, 60, background);
    const COLORREF color = RGB(200, 100, 50);
    // The alpha byte of a colour is not GDI's to draw.
    Draw(canvas, font.Get(), 4, 4, "HM", color | 0x80000000u);
    const uint32_t exact = Pack(format, 200, 100, 50) | SpareBits(format);
    int exactCount = 0;
    const uint32_t masks[3] = {format.redMask, format.greenMask, format.blueMask};
    for (int y = 0; y < canvas.height; ++y)
    {
        for (int x = 0; x < canvas.width; ++x)
        {
            const uint32_t pixel = canvas.Get(x, y);
            exactCount += pixel == exact ? 1 : 0;
            ASSERT_EQ(SpareBits(format), pixel & ~(format.redMask | format.greenMask | format.blueMask));
            for (const uint32_t mask : masks)
            {
                const uint32_t a = Raw(background, mask);
                const uint32_t b = Raw(exact, mask);
                // A blended channel may not pass either end. In 565 the red background is 16 >> 3
                // = 2 and the text 200 >> 3 = 25, so any value from 2 to 25 is allowed; a carry
                // from a neighbouring channel would fall outside.
                ASSERT_GE(Raw(pixel, mask), std::min(a, b)) << x << "," << y;
                ASSERT_LE(Raw(pixel, mask), std::max(a, b)) << x << "," << y;
            }
        }
    }
    // Two bold 40-pixel capitals have long solid stems.
    EXPECT_GT(exactCount, 150);
    EXPECT_TRUE(BorderIntact(canvas, background));
}

TEST_P(GdiTextOut, NothingChangesOutsideTheClipRectangleOrTheSurface)
{
    ScopedFont font(MakeFont("Arial", 30));
    const RECT clip = {5, 6, 30, 20};
    Canvas canvas(format, 40, 30, background);
    // An opaque background fills the whole cell, so every clipped pixel shows.
    Draw(canvas, font.Get(), -10, -5, "WWWWWW", RGB(255, 0, 0), OPAQUE, &clip, RGB(0, 0, 255));
    const Box box = Changed(canvas, background);
    EXPECT_EQ(clip.left, box.left);
    EXPECT_EQ(clip.top, box.top);
    EXPECT_EQ(clip.right - 1, box.right);
    EXPECT_EQ(clip.bottom - 1, box.bottom);
    EXPECT_EQ((clip.right - clip.left) * (clip.bottom - clip.top), box.count);
    EXPECT_TRUE(BorderIntact(canvas, background));

    // Across the surface's far edges, and from positions far off it.
    struct Case
    {
        int x, y;
    };
    // Near INT_MAX and INT_MIN, adding the text's width or height to the position would overflow
    // an int. The check is limited to the border, since the first two positions do draw on the
    // surface.
    const Case cases[] = {{30, 18}, {-25, 20}, {INT_MAX - 3, 5}, {5, INT_MIN + 3}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases)
    {
        Canvas edge(format, 40, 30, background);
        Draw(edge, font.Get(), c.x, c.y, "WWWW", RGB(255, 0, 0), OPAQUE, nullptr, RGB(0, 0, 255));
        EXPECT_TRUE(BorderIntact(edge, background)) << c.x << "," << c.y;
    }

    // Clips only ever shrink, and an empty one draws nothing.
    Canvas none(format, 40, 30, background);
    {
        SurfaceDC dc(none);
        EXPECT_EQ(SIMPLEREGION, IntersectClipRect(dc.Get(), 0, 0, 20, 20));
        // The second rectangle has nothing in common with the first, so the clip becomes empty.
        // The third covers the whole surface and still gets NULLREGION, because it is intersected
        // with that empty clip and does not replace it.
        EXPECT_EQ(NULLREGION, IntersectClipRect(dc.Get(), 25, 25, 40, 40));
        EXPECT_EQ(NULLREGION, IntersectClipRect(dc.Get(), 0, 0, 40, 30));
        SelectObject(dc.Get(), font.Get());
        TextOutA(dc.Get(), 0, 0, "WW", 2);
    }
    EXPECT_EQ(0, Changed(none, background).count);
}

TEST_P(GdiTextOut, TransparentModeLeavesTheBackgroundOpaqueModeFillsTheCell)
{
    ScopedFont font(MakeFont("Arial", 16));
    Canvas transparent(format, 40, 30, background);
    // Spaces have no ink, so any changed pixel could only come from a background fill.
    Draw(transparent, font.Get(), 3, 2, "   ", RGB(255, 255, 255), TRANSPARENT);
    EXPECT_EQ(0, Changed(transparent, background).count);

    Canvas opaque(format, 40, 30, background);
    const Drawn drawn =
        Draw(opaque, font.Get(), 3, 2, "   ", RGB(255, 255, 255), OPAQUE, nullptr, RGB(0, 255, 0));
    const Box box = Changed(opaque, background);
    EXPECT_EQ(3, box.left);
    EXPECT_EQ(2, box.top);
    EXPECT_EQ(3 + drawn.width - 1, box.right);
    EXPECT_EQ(2 + drawn.tm.tmHeight - 1, box.bottom);
    // One pixel in from the cell's corner at (3, 2). The fill has to keep the spare bits just as
    // glyphs do.
    EXPECT_EQ(Pack(format, 0, 255, 0) | SpareBits(format), opaque.Get(4, 3));
}

TEST_P(GdiTextOut, DrawTextPlacesEachLineAsTextOutWould)
{
    ScopedFont font(MakeFont("Tahoma", 13));
    const COLORREF color = RGB(250, 240, 10);
    const UINT formats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (const UINT align : formats)
    {
        Canvas drawn(format, 90, 50, background);
        RECT rect = {4, 3, 86, 48};
        int lineHeight = 0;
        int widths[2] = {0, 0};
        {
            SurfaceDC dc(drawn);
            SelectObject(dc.Get(), font.Get());
            SetBkMode(dc.Get(), TRANSPARENT);
            SetTextColor(dc.Get(), color);
            TEXTMETRICA tm;
            GetTextMetricsA(dc.Get(), &tm);
            lineHeight = tm.tmHeight;
            widths[0] = MeasureWidth(dc.Get(), "first");
            widths[1] = MeasureWidth(dc.Get(), "2nd");
            // The returned height covers both lines, and each line is aligned on its own within
            // the rectangle.
            EXPECT_EQ(2 * lineHeight, DrawTextA(dc.Get(), "first\n2nd", -1, &rect, align | DT_NOPREFIX));
        }
        Canvas expected(format, 90, 50, background);
        for (int line = 0; line < 2; ++line)
        {
            int x = 4;
            if (align == DT_CENTER)
            {
                // 82 is the width of the rectangle, 86 - 4. An odd remainder rounds down: a
                // 25-pixel line starts at 4 + 57 / 2 = 32.
                x = 4 + (82 - widths[line]) / 2;
            }
            else if (align == DT_RIGHT)
            {
                x = 86 - widths[line];
            }
            Draw(expected, font.Get(), x, 3 + line * lineHeight, line == 0 ? "first" : "2nd", color);
        }
        int differences = 0;
        for (int y = 0; y < 50; ++y)
        {
            for (int x = 0; x < 90; ++x)
            {
                differences += drawn.Get(x, y) != expected.Get(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(0, differences) << "format " << align;
        // Two blank canvases would also be equal, so this makes sure that something was drawn.
        EXPECT_GT(Changed(drawn, background).count, 20);
    }
}

TEST_P(GdiTextOut, Windows1252BytesDrawTheirOwnGlyphsNotTheMissingGlyphBox)
{
    ScopedFont font(MakeFont("Arial", 20));
    // A Canvas finds its pixels through its own vector, not a stored pointer, so the returned
    // object stays valid after the local one is gone.
    auto render = [&](const char* text)
    {
        Canvas canvas(format, 30, 30, background);
        Draw(canvas, font.Get(), 4, 2, text, RGB(255, 255, 255));
        return canvas;
    };
    auto same = [&](const Canvas& a, const Canvas& b)
    {
        for (int y = 0; y < 30; ++y)
        {
            for (int x = 0; x < 30; ++x)
            {
                if (a.Get(x, y) != b.Get(x, y))
                {
                    return false;
                }
            }
        }
        return true;
    };
    // 0x81 is undefined in the code page: the face has no glyph for it.
    const Canvas missing = render("\x81");
    // In Windows-1252 0x80 is the euro sign and 0xE9 an e with an acute accent. If bytes were
    // passed on without conversion, they could end up as the same box as 0x81.
    const Canvas euro = render("\x80");
    const Canvas eAcute = render("\xE9");
    const Canvas e = render("e");
    EXPECT_GT(Changed(euro, background).count, 10);
    EXPECT_FALSE(same(euro, missing));
    EXPECT_FALSE(same(eAcute, missing));
    // The accent stands above the plain letter.
    EXPECT_LT(Changed(eAcute, background).top, Changed(e, background).top);
    EXPECT_EQ(Changed(eAcute, background).bottom, Changed(e, background).bottom);
}

TEST_P(GdiTextOut, UnderlineIsASolidLineUnderTheBaselineAcrossTheAdvance)
{
    ScopedFont plain(MakeFont("Arial", 16));
    ScopedFont underlined(MakeFont("Arial", 16, false, false, true));
    Canvas without(format, 40, 30, background);
    Canvas with(format, 40, 30, background);
    Draw(without, plain.Get(), 5, 4, "ii", RGB(255, 255, 255));
    const Drawn drawn = Draw(with, underlined.Get(), 5, 4, "ii", RGB(255, 255, 255));
    const uint32_t white = Pack(format, 255, 255, 255) | SpareBits(format);
    const int baseline = 4 + drawn.tm.tmAscent;
    int solidRows = 0;
    // Walks the rows from the baseline to the bottom of the cell. The letter "i" has no descender,
    // so ink found there belongs to the underline.
    for (int y = baseline; y < 4 + drawn.tm.tmHeight; ++y)
    {
        bool solid = true;
        for (int x = 5; x < 5 + drawn.width; ++x)
        {
            solid = solid && with.Get(x, y) == white;
        }
        solidRows += solid ? 1 : 0;
        EXPECT_EQ(background, without.Get(5, y));
    }
    // The line is one row thick, unblended from the first column to the last of the advance. The
    // check after it shows that the line stops there: column 5 + width is already outside.
    EXPECT_EQ(1, solidRows);
    EXPECT_EQ(background, with.Get(5 + drawn.width, baseline + 1));
}

TEST(GdiSurfaceDC, RefusesBitmapsItCannotDrawOn)
{
    uint32_t pixels[16 * 4] = {};
    struct Case
    {
        const char* name;
        Platform::SurfaceDCBitmap bitmap;
        bool accepted;
    };
    // A 16-pixel row needs 64 bytes at 32 bits and 32 bytes at 16, so a pitch of 60 is too short.
    // The 8-bit and 24-bit rows have enough pitch and are refused for their depth alone. Three
    // zero masks select defaults, but a single zero mask is refused. 0x0FE0 shares bit 0x0800 with
    // the red mask, and 0x0015 has gaps between its bits.
    const Case cases[] = {
        {"888", {pixels, 64, 16, 4, 32, 0xFF0000, 0xFF00, 0xFF}, true},
        {"565", {pixels, 32, 16, 4, 16, 0xF800, 0x07E0, 0x1F}, true},
        {"default masks", {pixels, 32, 16, 4, 16, 0, 0, 0}, true},
        {"no pixels", {nullptr, 64, 16, 4, 32, 0xFF0000, 0xFF00, 0xFF}, false},
        {"no width", {pixels, 64, 0, 4, 32, 0xFF0000, 0xFF00, 0xFF}, false},
        {"negative height", {pixels, 64, 16, -4, 32, 0xFF0000, 0xFF00, 0xFF}, false},
        {"8-bit", {pixels, 16, 16, 4, 8, 0xE0, 0x1C, 0x3}, false},
        {"24-bit", {pixels, 48, 16, 4, 24, 0xFF0000, 0xFF00, 0xFF}, false},
        {"short pitch", {pixels, 60, 16, 4, 32, 0xFF0000, 0xFF00, 0xFF}, false},
        {"negative pitch", {pixels, -64, 16, 4, 32, 0xFF0000, 0xFF00, 0xFF}, false},
        {"overlapping masks", {pixels, 32, 16, 4, 16, 0xF800, 0x0FE0, 0x1F}, false},
        {"split mask", {pixels, 32, 16, 4, 16, 0xF800, 0x07E0, 0x0015}, false},
        {"mask above 16 bits", {pixels, 32, 16, 4, 16, 0x1F0000, 0x07E0, 0x1F}, false},
        {"one mask missing", {pixels, 64, 16, 4, 32, 0xFF0000, 0, 0xFF}, false},
    };
    for (const Case& c : cases)
    {
        const HDC dc = Platform::CreateSurfaceDC(c.bitmap);
        EXPECT_EQ(c.accepted, dc != nullptr) << c.name;
        if (dc != nullptr)
        {
            EXPECT_EQ(c.bitmap.bitCount, GetDeviceCaps(dc, BITSPIXEL));
            EXPECT_EQ(16, GetDeviceCaps(dc, HORZRES));
            // A surface's context is not released as a window's is.
            EXPECT_EQ(0, ReleaseDC(nullptr, dc));
            // Has to be the call that ends the context, as the ReleaseDC above returned 0 and left
            // it alive. Afterwards the handle is refused and the capability reads 0.
            Platform::DeleteSurfaceDC(dc);
            EXPECT_EQ(0, GetDeviceCaps(dc, BITSPIXEL));
        }
    }
    // Creating, querying and deleting contexts must not write to the caller's pixels.
    for (const uint32_t pixel : pixels)
    {
        ASSERT_EQ(0u, pixel);
    }

    MeasuringDC measuring;
    // A measuring context has no surface, yet drawing on it succeeds and simply leaves no trace.
    // Null text is accepted only together with a count of 0.
    EXPECT_TRUE(TextOutA(measuring.Get(), 0, 0, "nowhere", 7));
    EXPECT_FALSE(TextOutA(measuring.Get(), 0, 0, "bad count", -1));
    EXPECT_FALSE(TextOutA(measuring.Get(), 0, 0, nullptr, 3));
    EXPECT_TRUE(TextOutA(measuring.Get(), 0, 0, nullptr, 0));
    int notADC = 0;
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(&notADC), 0, 0, "x", 1));
    EXPECT_EQ(0, SetBkMode(measuring.Get(), 7));
    // The setters return the value they replace. OPAQUE here shows both the default mode and that
    // the refused mode 7 before it changed nothing.
    EXPECT_EQ(OPAQUE, SetBkMode(measuring.Get(), TRANSPARENT));
    EXPECT_EQ(RGB(0, 0, 0), SetTextColor(measuring.Get(), RGB(1, 2, 3)));
    // Black is 0 and a valid previous colour, so failure needs a value of its own.
    EXPECT_EQ(CLR_INVALID, SetTextColor(reinterpret_cast<HDC>(&notADC), RGB(1, 2, 3)));
}
