/*
 * Checks text measuring only: the DrawTextExA calls here carry DT_CALCRECT, so the rectangle they
 * compute is the result and nothing is drawn. The fixture selects a 16-pixel-em Arial into a
 * measuring context and notes its line height. The tests then compare Calc's rectangles with sums
 * built from Width and that height, so the expected values need no fixed glyph widths.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"

using namespace GdiTest;

class GdiMeasure : public testing::Test
{
protected:
    GdiMeasure() : font(MakeFont("Arial", 16))
    {
        previous = SelectObject(dc.Get(), font.Get());
        TEXTMETRICA tm;
        GetTextMetricsA(dc.Get(), &tm);
        lineHeight = tm.tmHeight;
    }
    // This body runs before the members are destroyed, so the font leaves the context before
    // ScopedFont deletes it. The members then go in reverse order, font before dc.
    ~GdiMeasure() override { SelectObject(dc.Get(), previous); }

    int Width(const char* text) { return MeasureWidth(dc.Get(), text); }

    RECT Calc(const char* text, UINT format, int count = -1)
    {
        // Starting from an empty rectangle away from the origin shows whether the result grows
        // from left and top: right must be 10 plus the width, bottom 5 plus the line heights.
        RECT rect = {10, 5, 10, 5};
        DrawTextExA(dc.Get(), text, count, &rect, format | DT_CALCRECT, nullptr);
        return rect;
    }

    MeasuringDC dc;
    ScopedFont font;
    HGDIOBJ previous;
    int lineHeight;
};

TEST_F(GdiMeasure, WidthIsTheSumOfAdvancesWithoutKerning)
{
    ASSERT_GT(lineHeight, 0);
    // Pairs a kerning layout would pull together.
    const char* const texts[] = {"AV", "To", "Yo", "LT", "Hello, world", "W.A.V.E", "\x80\xE9\xFC"};
    for (const char* text : texts)
    {
        int sum = 0;
        for (const char* c = text; *c != '\0'; ++c)
        {
            // Each byte becomes a string of its own, so "\x80\xE9\xFC" must measure as three
            // single-byte characters, not as a multi-byte sequence.
            const char one[2] = {*c, '\0'};
            sum += Width(one);
        }
        EXPECT_EQ(sum, Width(text)) << text;
    }
}

TEST_F(GdiMeasure, WidthGrowsWithTheTextAndEmptyIsZero)
{
    EXPECT_EQ(0, Width(""));
    EXPECT_EQ(0, Width(nullptr));
    int previousWidth = 0;
    std::string text;
    for (const char c : std::string("abcdefghij"))
    {
        text.push_back(c);
        const int width = Width(text.c_str());
        EXPECT_GT(width, previousWidth) << text;
        previousWidth = width;
    }
    // An explicit count measures only that many bytes, NULs included.
    EXPECT_EQ(Width("abc"), MeasureWidth(dc.Get(), "abcdef", 3));
    EXPECT_EQ(0, MeasureWidth(dc.Get(), "abcdef", 0));
    EXPECT_GT(MeasureWidth(dc.Get(), "a\0b", 3), Width("ab"));
}

TEST_F(GdiMeasure, LineBreaksStartLinesUnlessSingleLine)
{
    struct Case
    {
        const char* text;
        int lines;
        const char* widest;
    };
    // A break ends a line but opens a new one only if text follows. "abc\n" therefore counts 1
    // line, while "\n\nxyz" counts two empty lines and a third. A lone "\n" is one line of zero
    // width: right stays 10, bottom is 5 plus one line height.
    const Case cases[] = {
        {"ab\ncd", 2, "ab"},   {"a\r\nwide", 2, "wide"}, {"wide\rb", 2, "wide"},   {"abc\n", 1, "abc"},
        {"\n\nxyz", 3, "xyz"}, {"one\n\ntwo", 3, "one"}, {"mm\nm\nmmm", 3, "mmm"}, {"\n", 1, ""},
    };
    for (const Case& c : cases)
    {
        const RECT rect = Calc(c.text, DT_NOPREFIX);
        EXPECT_EQ(10 + Width(c.widest), rect.right) << c.text;
        EXPECT_EQ(5 + c.lines * lineHeight, rect.bottom) << c.text;
        EXPECT_EQ(10, rect.left);
        EXPECT_EQ(5, rect.top);

        const RECT single = Calc(c.text, DT_NOPREFIX | DT_SINGLELINE);
        EXPECT_EQ(5 + lineHeight, single.bottom) << c.text;
        EXPECT_GE(single.right, rect.right) << c.text;
    }
    // On one line the break characters take room as characters do.
    EXPECT_GT(Calc("ab\ncd", DT_NOPREFIX | DT_SINGLELINE).right, 10 + Width("abcd"));
}

TEST_F(GdiMeasure, EmptyTextAndPrefixCharacters)
{
    const RECT empty = Calc("", DT_NOPREFIX);
    EXPECT_EQ(10, empty.right);
    EXPECT_EQ(5, empty.bottom);
    EXPECT_EQ(5 + lineHeight, Calc("", DT_NOPREFIX | DT_SINGLELINE).bottom);

    // Without DT_NOPREFIX an ampersand marks the next character and takes no room.
    EXPECT_EQ(10 + Width("File"), Calc("&File", 0).right);
    EXPECT_EQ(10 + Width("a&b"), Calc("a&&b", 0).right);
    EXPECT_EQ(10 + Width("&File"), Calc("&File", DT_NOPREFIX).right);

    // The third and fourth fields are the left and right margins, so the width must grow by 3 + 4.
    // The last field starts at 0 and must come back as 7, the characters in "margins".
    DRAWTEXTPARAMS params = {sizeof(DRAWTEXTPARAMS), 0, 3, 4, 0};
    RECT rect = {0, 0, 0, 0};
    DrawTextExA(dc.Get(), "margins", -1, &rect, DT_NOPREFIX | DT_CALCRECT, &params);
    EXPECT_EQ(3 + Width("margins") + 4, rect.right);
    EXPECT_EQ(7u, params.uiLengthDrawn);

    EXPECT_EQ(0, DrawTextExA(dc.Get(), "x", -1, nullptr, DT_CALCRECT, nullptr));
    int notADC = 0;
    rect = {0, 0, 0, 0};
    EXPECT_EQ(0, DrawTextExA(reinterpret_cast<HDC>(&notADC), "x", -1, &rect, DT_CALCRECT, nullptr));
    EXPECT_EQ(0, rect.right);
}

TEST_F(GdiMeasure, ExtentAgreesWithDrawText)
{
    SIZE size = {0, 0};
    ASSERT_TRUE(GetTextExtentPoint32A(dc.Get(), "Extent", 6, &size));
    EXPECT_EQ(Width("Extent"), size.cx);
    EXPECT_EQ(lineHeight, size.cy);
    EXPECT_FALSE(GetTextExtentPoint32A(dc.Get(), "Extent", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc.Get(), nullptr, 2, &size));
}
