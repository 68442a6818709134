/*
 * Checks the numbers and handles that text layout rests on: MulDiv's rounding, the 96 dpi the
 * contexts report, the family a face name maps to, and the metrics and lifetime of fonts. Most
 * tests follow one path: create a font, select it into a MeasuringDC, then read its metrics or
 * measure a string. A font has to be selected first, because GetTextMetricsA and MeasureWidth
 * answer for the context's current font. Invalid handles and extreme sizes are passed in as well,
 * to pin down the failure values.
 */
#include <atomic>
#include <climits>
#include <gtest/gtest.h>
#include <thread>

#include "platform/gdi/FontResolver.h"
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"

using namespace GdiTest;

TEST(GdiMulDiv, RoundsHalfAwayFromZeroAndReportsFailure)
{
    struct Case
    {
        int number, numerator, denominator, expected;
    };
    // The first four rows turn point sizes into pixels: 8 * 96 / 72 is 10.67 and gives 11, 10
    // points is 13.33 and gives 13. Halves move away from zero, so 3.5 becomes 4 and -3.5 becomes
    // -4. INT_MAX * INT_MAX / INT_MAX only works if the product is held in more than 32 bits. A
    // zero denominator or a result that does not fit gives -1; INT_MIN * -1 is one more than
    // INT_MAX and so fails.
    const Case cases[] = {
        {8, 96, 72, 11},
        {10, 96, 72, 13},
        {12, 96, 72, 16},
        {14, 96, 72, 19},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {7, 1, -2, -4},
        {-7, -1, 2, 4},
        {5, 0, 3, 0},
        {1, 1, 0, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, MulDiv(c.number, c.numerator, c.denominator))
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(GdiDeviceCaps, MeasuringContextsNeedNoWindowAndReport96Dpi)
{
    MeasuringDC windowDC;
    ASSERT_NE(nullptr, windowDC.Get());
    EXPECT_EQ(96, GetDeviceCaps(windowDC.Get(), LOGPIXELSY));
    EXPECT_EQ(96, GetDeviceCaps(windowDC.Get(), LOGPIXELSX));

    const HDC memoryDC = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, memoryDC);
    EXPECT_EQ(96, GetDeviceCaps(memoryDC, LOGPIXELSY));
    EXPECT_TRUE(DeleteDC(memoryDC));

    // Freed and foreign handles are refused, not followed.
    EXPECT_FALSE(DeleteDC(memoryDC));
    EXPECT_EQ(0, GetDeviceCaps(memoryDC, LOGPIXELSY));
    int notADC = 0;
    EXPECT_EQ(0, GetDeviceCaps(reinterpret_cast<HDC>(&notADC), LOGPIXELSY));
    EXPECT_EQ(0, ReleaseDC(nullptr, reinterpret_cast<HDC>(&notADC)));
}

TEST(GdiFontResolver, MapsWindowsSansFacesToDejaVuAndLeavesTheRestToFontconfig)
{
    struct Case
    {
        const char* face;
        const char* family;
    };
    // The lookup ignores case, as "tahoma" shows, and an empty or null face takes the same family
    // as Tahoma. Names outside the mapping come back unchanged.
    const Case cases[] = {
        {"Tahoma", "DejaVu Sans"},
        {"SansSerif", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"tahoma", "DejaVu Sans"},
        {"", "DejaVu Sans"},
        {nullptr, "DejaVu Sans"},
        {"Arial", "Arial"},
        {"Courier New", "Courier New"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.family, Platform::FontResolver::MapFamily(c.face)) << (c.face ? c.face : "(null)");
    }
}

// Arial's (and its metric twin's) OS/2 win ascent and descent over 2048 units.
static int ScaledArial(int units, int em)
{
    // Adding half the divisor rounds to the nearest pixel. For em 16 the ascent is (1854 * 16 +
    // 1024) / 2048 = 14 and the descent (434 * 16 + 1024) / 2048 = 3, so the line is 17 pixels
    // high with an internal leading of 1.
    return (units * em + 1024) / 2048;
}

TEST(GdiTextMetrics, ArialAtTheFrameworksPointSizesFollowsTheWinAscentAndDescent)
{
    MeasuringDC dc;
    const int points[] = {8, 10, 12, 14};
    const int emHeights[] = {11, 13, 16, 19};
    for (int i = 0; i < 4; ++i)
    {
        const int em = MulDiv(points[i], GetDeviceCaps(dc.Get(), LOGPIXELSY), 72);
        ASSERT_EQ(emHeights[i], em);
        ScopedFont font(MakeFont("Arial", em));
        ASSERT_NE(nullptr, font.Get());
        const HGDIOBJ previous = SelectObject(dc.Get(), font.Get());
        ASSERT_NE(nullptr, previous);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc.Get(), &tm));
        // The font is created anew in each pass while dc outlives the loop, so it is selected out
        // before ScopedFont deletes it at the end of the pass.
        SelectObject(dc.Get(), previous);

        SCOPED_TRACE(points[i]);
        EXPECT_EQ(ScaledArial(1854, em), tm.tmAscent);
        EXPECT_EQ(ScaledArial(434, em), tm.tmDescent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmHeight - em, tm.tmInternalLeading);
        EXPECT_EQ(FW_NORMAL, tm.tmWeight);
        // Only loose bounds, as the exact average depends on the font file: for em 16 it must lie
        // between 6 and 15.
        EXPECT_GT(tm.tmAveCharWidth, em / 3);
        EXPECT_LT(tm.tmAveCharWidth, em);

        // The same request again gives the same answer.
        ScopedFont again(MakeFont("Arial", em));
        SelectObject(dc.Get(), again.Get());
        TEXTMETRICA tmAgain;
        ASSERT_TRUE(GetTextMetricsA(dc.Get(), &tmAgain));
        SelectObject(dc.Get(), previous);
        EXPECT_EQ(0, std::memcmp(&tm, &tmAgain, sizeof(tm)));
    }
}

TEST(GdiTextMetrics, HeightSignChoosesEmOrCellAndStylesAreReported)
{
    MeasuringDC dc;
    struct Case
    {
        int height;
        bool bold, italic, underline;
        const char* face;
    };
    const Case cases[] = {
        {-16, false, false, false, "Arial"}, {20, false, false, false, "Arial"},
        {13, false, false, false, "Tahoma"}, {-16, true, true, true, "Arial"},
        {-12, true, false, false, "Tahoma"}, {0, false, false, false, "Arial"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height);
        // CreateFontA is called directly because MakeFont negates its height and could not ask for
        // a cell height or for zero.
        ScopedFont font(CreateFontA(c.height, 0, 0, 0, c.bold ? FW_BOLD : FW_NORMAL, c.italic, c.underline, 0,
                                    0, OUT_TT_PRECIS, 0, ANTIALIASED_QUALITY, 0, c.face));
        ASSERT_NE(nullptr, font.Get());
        const HGDIOBJ previous = SelectObject(dc.Get(), font.Get());
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc.Get(), &tm));
        SelectObject(dc.Get(), previous);
        if (c.height > 0)
        {
            // A positive height is that of the whole cell, ascent plus descent, so it must be met
            // exactly.
            EXPECT_EQ(c.height, tm.tmHeight);
        }
        else if (c.height < 0)
        {
            // A negative height is the em, and the cell may be taller than that: -16 allows 16 to
            // 24 pixels, -12 allows 12 to 18.
            EXPECT_GE(tm.tmHeight, -c.height);
            EXPECT_LE(tm.tmHeight, -c.height * 3 / 2);
        }
        else
        {
            // Zero asks for the default size, which is a cell of 16 pixels here.
            EXPECT_EQ(16, tm.tmHeight);
        }
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(c.bold ? FW_BOLD : FW_NORMAL, tm.tmWeight);
        EXPECT_EQ(c.italic, tm.tmItalic != 0);
        EXPECT_EQ(c.underline, tm.tmUnderlined != 0);
    }
}

TEST(GdiTextMetrics, TahomaAndSansSerifGetASansFaceOfTheirOwn)
{
    MeasuringDC dc;
    ScopedFont arial(MakeFont("Arial", 16));
    ScopedFont tahoma(MakeFont("Tahoma", 16));
    ScopedFont sansSerif(MakeFont("SansSerif", 16));
    ASSERT_NE(nullptr, tahoma.Get());
    ASSERT_NE(nullptr, sansSerif.Get());
    SelectObject(dc.Get(), arial.Get());
    const int arialWidth = MeasureWidth(dc.Get(), "Hello world");
    SelectObject(dc.Get(), tahoma.Get());
    const int tahomaWidth = MeasureWidth(dc.Get(), "Hello world");
    SelectObject(dc.Get(), sansSerif.Get());
    const int sansWidth = MeasureWidth(dc.Get(), "Hello world");
    // Both names map to the same family, so the widths must match; a width equal to Arial's would
    // mean the mapping was not used.
    EXPECT_EQ(tahomaWidth, sansWidth);
    EXPECT_NE(arialWidth, tahomaWidth);
    EXPECT_GT(tahomaWidth, 40);
}

TEST(GdiFontObjects, CopyThroughLogFontGivesAnIndependentEqualFont)
{
    ScopedFont original(MakeFont("Arial", 16, true, false, true));
    ASSERT_NE(nullptr, original.Get());
    EXPECT_EQ(60, GetObjectA(original.Get(), 0, nullptr));
    LOGFONTA logFont;
    // A non-zero filler makes a field that GetObjectA leaves unwritten fail the checks below
    // instead of passing as a zero.
    std::memset(&logFont, 0xCD, sizeof(logFont));
    // 60 bytes is the whole structure: five LONGs, eight single-byte fields and a 32-character
    // face name. There is no padding, so the memcmp further down compares nothing but fields.
    ASSERT_EQ(60, GetObjectA(original.Get(), sizeof(LOGFONTA), &logFont));
    EXPECT_EQ(-16, logFont.lfHeight);
    EXPECT_EQ(FW_BOLD, logFont.lfWeight);
    EXPECT_EQ(1, logFont.lfUnderline);
    EXPECT_EQ(ANTIALIASED_QUALITY, logFont.lfQuality);
    EXPECT_STREQ("Arial", logFont.lfFaceName);

    MeasuringDC dc;
    SelectObject(dc.Get(), original.Get());
    const int width = MeasureWidth(dc.Get(), "Copy me");
    HFONT copy = CreateFontIndirectA(&logFont);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(original.Get(), copy);
    SelectObject(dc.Get(), copy);
    // The copy is already selected here, so an unchanged width after this call shows that it does
    // not depend on the original font.
    EXPECT_TRUE(DeleteObject(original.Get()));
    EXPECT_EQ(width, MeasureWidth(dc.Get(), "Copy me"));
    LOGFONTA copied;
    ASSERT_EQ(60, GetObjectA(copy, sizeof(copied), &copied));
    EXPECT_EQ(0, std::memcmp(&logFont, &copied, sizeof(copied)));
    EXPECT_TRUE(DeleteObject(copy));

    // A short buffer gets what fits; deleted and foreign handles nothing.
    ScopedFont other(MakeFont("Arial", 12));
    LONG height = 0;
    // Four bytes hold just the first field, lfHeight, which is the negated em height.
    EXPECT_EQ(4, GetObjectA(other.Get(), 4, &height));
    EXPECT_EQ(-12, height);
    EXPECT_EQ(0, GetObjectA(copy, sizeof(copied), &copied));
    EXPECT_FALSE(DeleteObject(copy));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(GdiFontObjects, ContextsFallBackToTheirDefaultFont)
{
    MeasuringDC dc;
    TEXTMETRICA defaults;
    ASSERT_TRUE(GetTextMetricsA(dc.Get(), &defaults));
    EXPECT_GT(defaults.tmHeight, 0);
    const int defaultWidth = MeasureWidth(dc.Get(), "abc");
    EXPECT_GT(defaultWidth, 0);

    HFONT font = MakeFont("Arial", 40);
    const HGDIOBJ stock = SelectObject(dc.Get(), font);
    ASSERT_NE(nullptr, stock);
    EXPECT_GT(MeasureWidth(dc.Get(), "abc"), defaultWidth);
    // Deleting the selected font leaves the context measuring with its default.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(defaultWidth, MeasureWidth(dc.Get(), "abc"));
    // The stock font selects back and cannot be deleted.
    EXPECT_EQ(nullptr, SelectObject(dc.Get(), font));
    EXPECT_NE(nullptr, SelectObject(dc.Get(), stock));
    // The call reports success for the stock font although the font stays: the width measured next
    // is still the default one. A true result is therefore no proof that an object is gone.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(defaultWidth, MeasureWidth(dc.Get(), "abc"));
    int notAFont = 0;
    EXPECT_EQ(nullptr, SelectObject(dc.Get(), &notAFont));
    EXPECT_EQ(nullptr, CreateFontIndirectA(nullptr));
}

TEST(GdiFontObjects, FontsCreatedOnAnotherThreadWhileTextIsMeasured)
{
    std::atomic<bool> stop(false);
    std::thread loader(
        [&stop]
        {
            // Face, size and weight vary with i to keep new fonts being requested: pass 0 asks for
            // bold Arial 10, pass 1 for regular Tahoma 11. The thread has a context and fonts of
            // its own and shares just the stop flag with this test, so a changed width on the main
            // thread points to state shared inside the text layer.
            for (int i = 0; i < 40 && !stop; ++i)
            {
                HFONT font = MakeFont(i % 2 == 0 ? "Arial" : "Tahoma", 10 + i % 7, i % 3 == 0);
                MeasuringDC dc;
                SelectObject(dc.Get(), font);
                MeasureWidth(dc.Get(), "loading");
                DeleteObject(font);
            }
        });
    ScopedFont font(MakeFont("Arial", 14));
    MeasuringDC dc;
    SelectObject(dc.Get(), font.Get());
    const int expected = MeasureWidth(dc.Get(), "main thread");
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(expected, MeasureWidth(dc.Get(), "main thread"));
    }
    // Lets the loader leave its loop early once the measuring is done; join must come before stop
    // goes out of scope, as the thread reads it by reference.
    stop = true;
    loader.join();
}

TEST(GdiTextMetrics, ExtremeHeightsAreLimitedNotTrusted)
{
    MeasuringDC dc;
    // INT_MIN has no positive counterpart in an int, so a height cannot simply be negated to get
    // the em. Whatever is asked for, the resulting cell must stay between 1 and 1024 pixels.
    const int heights[] = {INT_MIN, INT_MAX, -100000, 100000, -1, 1};
    for (const int height : heights)
    {
        ScopedFont font(CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
        ASSERT_NE(nullptr, font.Get()) << height;
        SelectObject(dc.Get(), font.Get());
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc.Get(), &tm));
        EXPECT_GE(tm.tmHeight, 1) << height;
        EXPECT_LE(tm.tmHeight, 1024) << height;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << height;
        EXPECT_GE(MeasureWidth(dc.Get(), "W"), 0);
    }
}
