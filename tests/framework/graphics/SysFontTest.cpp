/*
 * Checks system fonts from creation to drawn pixels. The first tests build fonts and read the
 * LOGFONT back through the handle, then compare metrics, widths and copies with worked-out values.
 * The drawing tests put text through Graphics onto a DDImage in 565 and 888 and read the surface
 * back, looking at where pixels changed and to what. The last ones follow the image's state around
 * a draw: its memory copy, a lock held by the caller, and draws that cannot write anything.
 */
#include "framework/graphics/SysFont.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/DDImageTestDisplay.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace
{

using DDImageTest::DDImageTestDisplay;
using DDImageTest::ReadSurface;

// Arial's (and its metric twin's) OS/2 win ascent and descent, in units of
// a 2048-unit em, scaled to the em height and rounded.
int ScaledArial(int units, int em)
{
    // Adding half of 2048 rounds to nearest. At an em of 19, ascent 1854 gives 36250 / 2048 = 17
    // and descent 434 gives 9270 / 2048 = 4.
    return (units * em + 1024) / 2048;
}

// GetObjectA returns the number of bytes it stored, and 0 for a bad handle. The expectation then
// fails but the test goes on, with the zeros from memset instead of stray values.
LOGFONTA ReadLogFont(HFONT font)
{
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    EXPECT_EQ(int(sizeof(logFont)), GetObjectA(font, sizeof(logFont), &logFont));
    return logFont;
}

TEST(SysFontMetrics, PointSizesScaleByTheResolutionAndTakeTheFacesWinMetrics)
{
    Tern::TernAppBase app; // no main window: measuring needs none
    struct Case
    {
        int points;
        int em;
    };
    // The em is points * 96 / 72, rounded: 8 points give 10.67 and so 11, 10 give 13.33 and so 13,
    // 14 give 18.67 and so 19.
    const Case cases[] = {{8, 11}, {10, 13}, {12, 16}, {14, 19}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        Tern::SysFont font(&app, "Arial", c.points);
        ASSERT_NE(nullptr, font.mHFont);
        // A character height, asked for as a negative number.
        EXPECT_EQ(-c.em, ReadLogFont(font.mHFont).lfHeight);
        const int ascent = ScaledArial(1854, c.em);
        const int descent = ScaledArial(434, c.em);
        EXPECT_EQ(ascent, font.GetAscent());
        // The height is the sum of the two separately rounded parts, not the rounded sum of the
        // units. At an em of 11 that is 10 + 2 = 12, where 2288 units rounded once also make 12.
        EXPECT_EQ(ascent + descent, font.GetHeight());
        EXPECT_EQ(descent, font.GetDescent());
        EXPECT_EQ(0, font.GetAscentPadding());
        EXPECT_EQ(0, font.GetLineSpacingOffset());
        EXPECT_EQ(font.GetHeight(), font.GetLineSpacing());
    }
}

TEST(SysFontMetrics, StylesAndCharacterSetReachTheFontLayerUnchanged)
{
    struct Case
    {
        const char* face;
        int charSet;
        bool bold;
        bool italic;
        bool underline;
        int weight;
    };
    const Case cases[] = {
        {"Arial", 0, false, false, false, FW_NORMAL},
        {"Tahoma", 0, true, false, false, FW_BOLD},
        {"Arial", 238, false, true, true, FW_NORMAL},
        {"", 1, true, true, false, FW_BOLD},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        Tern::SysFont font(nullptr, c.face, 10, c.charSet, c.bold, c.italic, c.underline);
        ASSERT_NE(nullptr, font.mHFont);
        // GetObjectA gives back the description the handle was created from, not the face that was
        // matched to it, so the name checks hold even where a face is not installed.
        const LOGFONTA lf = ReadLogFont(font.mHFont);
        EXPECT_EQ(c.weight, lf.lfWeight);
        EXPECT_EQ(c.italic ? 1 : 0, lf.lfItalic);
        EXPECT_EQ(c.underline ? 1 : 0, lf.lfUnderline);
        EXPECT_EQ(c.charSet, lf.lfCharSet);
        EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
        EXPECT_EQ(ANTIALIASED_QUALITY, lf.lfQuality);
        EXPECT_STREQ(c.face, lf.lfFaceName);
        // Exact metrics depend on the face that was matched, so here only their order is checked.
        EXPECT_GT(font.GetHeight(), font.GetAscent());
        EXPECT_GT(font.GetAscent(), 0);
    }
}

TEST(SysFontMeasure, WidthIsTheWholeStringsAdvanceWithoutKerning)
{
    Tern::SysFont font(nullptr, "Arial", 14);
    EXPECT_EQ(0, font.StringWidth(""));
    EXPECT_EQ(0, font.CharWidth(0));
    EXPECT_GT(font.CharWidth('W'), font.CharWidth('i'));
    // The following letter must not change the advance, even for a pair such as V and A that is
    // usually kerned.
    EXPECT_EQ(font.CharWidth('V'), font.CharWidthKerned('V', 'A'));

    // AV and To are pairs that kerning would draw together. The last text has bytes above 127,
    // which are negative where char is signed, so CharWidth must cope with those too.
    const char* const texts[] = {"AV", "To", "Hello, world", "\xE9t\xE9"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        int sum = 0;
        for (const char* p = text; *p != 0; ++p)
        {
            sum += font.CharWidth(*p);
        }
        EXPECT_GT(sum, 0);
        // Equality with the plain sum rules out kerning as well as any rounding over the whole
        // string.
        EXPECT_EQ(sum, font.StringWidth(text));
    }

    // Bold advances are wider.
    Tern::SysFont bold(nullptr, "Arial", 14, ANSI_CHARSET, true);
    EXPECT_GT(bold.StringWidth("Hello, world"), font.StringWidth("Hello, world"));
}

TEST(SysFontCopy, EachCopyOwnsAHandleOfTheSameFont)
{
    auto original = std::make_unique<Tern::SysFont>(nullptr, "Arial", 12, ANSI_CHARSET, true, true, false);
    const int width = original->StringWidth("Copies");
    // Duplicate returns a new object that the caller owns. The cast then makes sure that it is
    // still a SysFont and not some other Font.
    std::unique_ptr<Tern::Font> duplicate(original->Duplicate());
    Tern::SysFont* const copy = dynamic_cast<Tern::SysFont*>(duplicate.get());
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(nullptr, copy->mHFont);
    // Two objects sharing one handle would leave the copy without a font once the original is
    // destroyed, which the reset below tries out.
    EXPECT_NE(original->mHFont, copy->mHFont);
    // The whole structure is compared, the bytes after the end of the face name included.
    EXPECT_EQ(0, std::memcmp(&original->mLogFont, &copy->mLogFont, sizeof(LOGFONTA)));
    EXPECT_EQ(original->GetAscent(), copy->GetAscent());
    EXPECT_EQ(original->GetHeight(), copy->GetHeight());

    // The copy outlives the original's handle.
    original.reset();
    EXPECT_EQ(width, copy->StringWidth("Copies"));
    EXPECT_EQ(FW_BOLD, ReadLogFont(copy->mHFont).lfWeight);
}

TEST(SysFontCopy, ACopyOfAFontWithoutAHandleIsMadeFromWhatWasAskedFor)
{
    Tern::SysFont failed(nullptr, "Arial", 14, ANSI_CHARSET, false, true, false);
    // Measured while the handle still exists, to compare with the copy later.
    const int width = failed.StringWidth("Recreated");
    // As if the font layer had given nothing.
    DeleteObject(failed.mHFont);
    // Cleared after DeleteObject so that the object holds no dead handle, and so that the copy
    // finds none to work from.
    failed.mHFont = nullptr;

    Tern::SysFont copy(failed);
    ASSERT_NE(nullptr, copy.mHFont);
    const LOGFONTA lf = ReadLogFont(copy.mHFont);
    // 14 points at the same scale as in the metrics test: 18.67 rounds to 19, negative because it
    // is a character height.
    EXPECT_EQ(-19, lf.lfHeight);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_STREQ("Arial", lf.lfFaceName);
    EXPECT_EQ(width, copy.StringWidth("Recreated"));
}

// A surface image of the display's format, filled with one colour, with its
// surface made.
const int kWidth = 96;
const int kHeight = 40;
// Blue under yellow text keeps the two apart by channel: the background has no red or green, and
// the text has no blue.
const uint32_t kBackground = 0xFF0000FF; // blue
const Tern::Color kYellow(255, 255, 0);

// The test colours as they read back from a surface of one depth. The 888 values have a zero top
// byte, so pixels must come back without anything there.
struct Format
{
    const char* name;
    int depth;
    uint32_t background; // kBackground in the surface
    uint32_t text;       // kYellow in the surface
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

const Format kFormats[] = {
    {"565", 16, 0x001F, 0xFFE0, 0xF800, 0x07E0, 0x001F},
    {"888", 32, 0x0000FF, 0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF},
};

// An image on a display of its own with the surface already made, so that a draw starts with both
// the memory copy and the surface in place.
class Canvas
{
public:
    explicit Canvas(int depth) : display(depth), image(display.Get())
    {
        Tern::FillImage(image, kWidth, kHeight, kBackground);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_NE(nullptr, image.GetSurface());
    }

    std::vector<uint32_t> Pixels() { return ReadSurface(image.mSurface); }

    // Declared before image because image is built from it; members are destroyed in reverse, so
    // the display also outlives the image.
    DDImageTestDisplay display;
    Tern::DDImage image;
};

// The defaults are inside out, left past the right edge and right at -1, so the first changed
// pixel sets all four sides. They mean nothing while Empty() holds.
struct Box
{
    int left = kWidth;
    int top = kHeight;
    int right = -1; // inclusive
    int bottom = -1;
    int changed = 0;
    bool Empty() const { return changed == 0; }
};

// Finds the smallest box around the pixels that differ from the background. The vector must hold
// kWidth * kHeight pixels row by row. Changes at (7, 11) and (9, 24) give left 7, right 9, top 11,
// bottom 24 and a count of 2.
Box ChangedBox(const std::vector<uint32_t>& pixels, uint32_t background)
{
    Box box;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            if (pixels[size_t(y) * kWidth + size_t(x)] != background)
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.changed;
            }
        }
    }
    return box;
}

// GoogleTest builds a new fixture for each test, so no test sees a font that another has used.
class SysFontDraw : public ::testing::Test
{
protected:
    Tern::SysFont font{nullptr, "Arial", 14}; // ascent 17, height 21
};

TEST_F(SysFontDraw, TextSitsOnTheBaselineInsideItsCellInTheGivenColour)
{
    for (const Format& f : kFormats)
    {
        SCOPED_TRACE(f.name);
        Canvas canvas(f.depth);
        Tern::Graphics g(&canvas.image);
        g.SetColor(kYellow);
        g.SetFont(&font);
        const int x = 6;
        const int baseline = 24;
        g.DrawString("HEH", x, baseline);

        const std::vector<uint32_t> pixels = canvas.Pixels();
        const Box box = ChangedBox(pixels, f.background);
        ASSERT_FALSE(box.Empty());
        // The cell's top is at baseline - ascent + 1; capitals stand on the
        // baseline row and reach about 0.72 em above it.
        const int top = baseline - font.GetAscent() + 1;
        EXPECT_GE(box.top, top);
        // 19 / 2 is 9 in whole numbers, so the top must be at row 15 or higher. Capitals of about
        // 13 rows start near row 11, which leaves room for small differences in the face.
        EXPECT_LE(box.top, baseline - 19 / 2);
        EXPECT_EQ(baseline, box.bottom);
        EXPECT_GE(box.left, x);
        EXPECT_LE(box.left, x + 3);
        EXPECT_LT(box.right, x + font.StringWidth("HEH"));
        // Ink beyond the width of HE means that the last letter was drawn too.
        EXPECT_GE(box.right, x + font.StringWidth("HE"));

        // Antialiased edges lie between the two colours, channel by channel;
        // the stems and bars are fully covered and take the colour exactly.
        int exact = 0;
        for (uint32_t p : pixels)
        {
            if (p == f.background)
            {
                continue;
            }
            exact += p == f.text ? 1 : 0;
            EXPECT_EQ(p & f.blueMask, p & f.blueMask & f.background) << std::hex << p;
            // A changed pixel must have taken up some red or green, which only the text can bring.
            EXPECT_NE(0u, p & (f.redMask | f.greenMask)) << std::hex << p;
        }
        // A stem is about 13 rows high, so 10 exact pixels for each letter is a loose lower limit.
        EXPECT_GE(exact, 3 * 10) << "three letters with a full-height stem each";
    }
}

TEST_F(SysFontDraw, PositionAddsTheTranslationTruncatedTowardZeroAndIgnoresAlpha)
{
    struct Case
    {
        const char* name;
        int x;
        int baseline;
        float transX;
        float transY;
        int expectX; // where an untranslated draw gives the same picture
        int expectBaseline;
    };
    // Ascent 17: a baseline of 16 puts the cell's top at 0.
    const Case cases[] = {
        {"positive fractions", 4, 20, 5.9f, 3.9f, 9, 23},
        {"negative fractions near zero", 0, 16, -0.7f, -0.7f, 0, 16},
        {"negative whole", 10, 25, -3.0f, -2.0f, 7, 23},
    };
    for (const Format& f : kFormats)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(f.name) + " " + c.name);
            Canvas expected(f.depth);
            Tern::Graphics plain(&expected.image);
            plain.SetFont(&font);
            plain.SetColor(kYellow);
            // The g reaches below the baseline, so rows on both sides of it are compared.
            plain.DrawString("Ag", c.expectX, c.expectBaseline);

            Canvas actual(f.depth);
            Tern::Graphics moved(&actual.image);
            moved.SetFont(&font);
            moved.SetColor(Tern::Color(255, 255, 0, 128)); // alpha has no effect
            moved.mTransX = c.transX;
            moved.mTransY = c.transY;
            // The clip is in destination pixels already.
            moved.mClipRect = Tern::Rect(0, 0, kWidth, kHeight);
            moved.DrawString("Ag", c.x, c.baseline);

            EXPECT_FALSE(ChangedBox(actual.Pixels(), f.background).Empty());
            EXPECT_EQ(expected.Pixels(), actual.Pixels());
        }
    }
}

TEST_F(SysFontDraw, NothingIsDrawnOutsideTheClip)
{
    struct Case
    {
        const char* name;
        Tern::Rect clip;
        bool drawsSomething;
    };
    // The text's cell covers rows 8 to 28. The first clip cuts through it at rows 10 to 17, the
    // second leaves columns 0 to 19, since -50 + 70 = 20, and the last starts at row 30, under the
    // cell.
    const Case cases[] = {
        {"middle band", Tern::Rect(20, 10, 30, 8), true},
        {"left edge beyond the image", Tern::Rect(-50, -50, 70, 200), true},
        {"zero wide", Tern::Rect(20, 0, 0, kHeight), false},
        {"below the text", Tern::Rect(0, 30, kWidth, 10), false},
    };
    for (const Format& f : kFormats)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(f.name) + " " + c.name);
            Canvas canvas(f.depth);
            Tern::Graphics g(&canvas.image);
            g.SetFont(&font);
            g.SetColor(kYellow);
            g.mClipRect = c.clip;
            g.DrawString("WMWMWMWM", 2, 24);

            const std::vector<uint32_t> pixels = canvas.Pixels();
            const Box box = ChangedBox(pixels, f.background);
            EXPECT_EQ(c.drawsSomething, !box.Empty());
            if (!box.Empty())
            {
                EXPECT_GE(box.left, c.clip.mX);
                EXPECT_GE(box.top, c.clip.mY);
                // box.right is inclusive and the clip's right edge is not, hence the strict
                // comparison; the same goes for the bottom.
                EXPECT_LT(box.right, c.clip.mX + c.clip.mWidth);
                EXPECT_LT(box.bottom, c.clip.mY + c.clip.mHeight);
            }
        }
    }
}

TEST_F(SysFontDraw, DrawingLeavesTheSurfaceAsTheOnlyCopy)
{
    Canvas canvas(32);
    ASSERT_NE(nullptr, canvas.image.mBits);
    Tern::Graphics g(&canvas.image);
    g.SetFont(&font);
    g.SetColor(kYellow);
    g.DrawString("H", 4, 20);
    // The memory copy no longer matches once the surface has been drawn on, so it has to be gone
    // and GetBits must read the surface again.
    EXPECT_EQ(nullptr, canvas.image.mBits);
    // Reading the picture back shows the text.
    const uint32_t* bits = canvas.image.GetBits();
    ASSERT_NE(nullptr, bits);
    int text = 0;
    for (size_t i = 0; i < canvas.image.GetPixelCount(); ++i)
    {
        text += bits[i] == 0xFFFFFF00u ? 1 : 0;
    }
    EXPECT_GT(text, 10);
}

TEST_F(SysFontDraw, ACallersLockIsStillHeldAfterwards)
{
    for (const Format& f : kFormats)
    {
        SCOPED_TRACE(f.name);
        Canvas canvas(f.depth);
        Tern::DDImage& image = canvas.image;
        // DirectDraw gives no device context for a locked surface, so the draw has to let go of
        // this lock and take it again before it returns.
        ASSERT_TRUE(image.LockSurface());
        Tern::Graphics g(&image);
        g.SetFont(&font);
        g.SetColor(kYellow);
        g.DrawString("H", 4, 20);

        EXPECT_EQ(1, image.mLockCount);
        ASSERT_NE(nullptr, image.mLockedDesc.lpSurface);
        // The surface itself is locked again: no context can be had.
        HDC dc = nullptr;
        EXPECT_EQ(DDERR_SURFACEBUSY, image.mSurface->GetDC(&dc));
        // The description is fresh: the caller's pixels show the text.
        const int bytes = int(image.mLockedDesc.ddpfPixelFormat.dwRGBBitCount / 8);
        const uint8_t* row = static_cast<const uint8_t*>(image.mLockedDesc.lpSurface) +
                             size_t(20) * size_t(image.mLockedDesc.lPitch);
        int text = 0;
        for (int x = 0; x < kWidth; ++x)
        {
            uint32_t value = 0;
            // Two or four bytes go into a zeroed word, so on a little-endian machine a 16-bit
            // pixel ends up in the low half and compares directly with f.text.
            std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
            text += value == f.text ? 1 : 0;
        }
        EXPECT_GE(text, 2) << "both stems on the baseline row";

        EXPECT_TRUE(image.UnlockSurface());
        // One unlock must be enough to free the surface. The context is released at once, since
        // the surface stays busy while it is out.
        EXPECT_EQ(DD_OK, image.mSurface->GetDC(&dc));
        EXPECT_EQ(DD_OK, image.mSurface->ReleaseDC(dc));
    }
}

TEST_F(SysFontDraw, WhenNothingCanBeWrittenTheImageIsLeftAsItWas)
{
    Canvas canvas(32);
    Tern::DDImage& image = canvas.image;
    Platform::DDrawHardware& hardware = canvas.display.Hardware();
    const std::vector<uint32_t> before = canvas.Pixels();
    Tern::Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(kYellow);

    struct Case
    {
        const char* name;
        const char* text;
        bool failGetDC;
    };
    const Case cases[] = {
        {"empty text", "", false},
        {"no context", "H", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(image.LockSurface());
        if (c.failGetDC)
        {
            // Queued right before the draw, so that the draw's own GetDC is the call that meets
            // it.
            hardware.QueueFailure(Platform::DDrawCall::GetDC, DDERR_CANTCREATEDC);
        }
        hardware.SetCallLogging(true);
        hardware.ClearCallLog();
        g.DrawString(c.text, 4, 20);
        // Counted before the test's own UnlockSurface, so the number belongs to DrawString alone.
        const int unlocks = hardware.CountCalls(Platform::DDrawCall::Unlock);
        hardware.SetCallLogging(false);

        // Empty text must return before the lock is touched. Without a context the lock has been
        // given up once, and the count of 1 below shows that it was taken back.
        EXPECT_EQ(c.failGetDC ? 1 : 0, unlocks);
        EXPECT_EQ(1, image.mLockCount);
        // Nothing was written to the surface, so the copy is still right and must not be dropped
        // as it is after a real draw.
        EXPECT_NE(nullptr, image.mBits) << "the memory copy still holds the picture";
        EXPECT_TRUE(image.UnlockSurface());
        EXPECT_EQ(before, canvas.Pixels());
    }

    // Empty text on an image without a surface does not make one.
    Tern::DDImage fresh(canvas.display.Get());
    Tern::FillImage(fresh, 8, 8, kBackground);
    Tern::Graphics onFresh(&fresh);
    onFresh.SetFont(&font);
    onFresh.DrawString("", 0, 10);
    // Making a surface for a draw that has nothing to show would be wasted work.
    EXPECT_EQ(nullptr, fresh.mSurface);
}

// Text is drawn through a device context of a surface, and a MemoryImage is left untouched by
// DrawString, with no error reported to the caller.
TEST_F(SysFontDraw, AMemoryImageIsNotDrawnOn)
{
    Tern::MemoryImage image(nullptr);
    Tern::FillImage(image, 32, 24, kBackground);
    Tern::Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(kYellow);
    g.DrawString("H", 2, 20);
    for (size_t i = 0; i < image.GetPixelCount(); ++i)
    {
        ASSERT_EQ(kBackground, image.GetBits()[i]) << i;
    }
}

} // namespace
