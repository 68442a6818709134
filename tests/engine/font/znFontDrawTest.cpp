/*
 * Drives a loaded font through measuring and drawing and compares the commands it queues with
 * positions worked out by hand from the four-glyph picture. SetUp readies the layers and global 2D
 * state, then loads the font, so each test begins with glyphs 2, 3, 2 and 1 wide and a space width
 * of 3. Tests change the font's public scale, alpha and layer fields, call a print method, and
 * read the front or back font layer. Measuring and drawing share one advance rule, so the widths
 * in the first tests explain the x positions in the later ones.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/font/znFont.h"
#include "tests/engine/font/FontFixture.h"
#include "tests/engine/layer/LayerFixture.h"

namespace
{

// The font is a member here, so it is destroyed before the FontFixture base, whose destructor
// releases the picture the font points to.
class znFontDrawTest : public LayerFixture, public FontFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        g2DPopC.Init();
        ASSERT_TRUE(LoadFont(mFont, Fnt()));
    }

    znFont mFont;
};

TEST_F(znFontDrawTest, TextWidthAddsOneToEveryAdvance)
{
    // A advances 2 + 1 and B 3 + 1, which gives 7. The \xC0 literal is split because a hex escape
    // takes in every hex digit after it, and B is one.
    const struct
    {
        const char* text;
        int width;
    } cases[] = {
        {"AB", 7},
        // A blank advances by the space width, an unknown character by 7.
        {"A B", 11},
        {"A?B", 15},
        {"A\xC0"
         "B",
         11},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        EXPECT_EQ(mFont.TextWidth(c.text), c.width);
    }
    // Measuring alone must not queue any glyph.
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
}

TEST_F(znFontDrawTest, EachAdvanceIsTruncatedAfterScaling)
{
    // The scaled width is cut to an integer per character before the 1 is added: A is 1 + 1 and B
    // is 1.5 cut to 1, plus 1, so 4 in total. At draw scale 2 the sum is 5 + 7 = 12, and an
    // unknown character gives 14 + 1.
    mFont.mAdvanceScale = 0.5f;
    EXPECT_EQ(mFont.TextWidth("AB"), 4);
    mFont.mAdvanceScale = 1.0f;
    mFont.mDrawScale = 2.0f;
    EXPECT_EQ(mFont.TextWidth("AB"), 12);
    EXPECT_EQ(mFont.TextWidth("?"), 15);
}

TEST_F(znFontDrawTest, PrintfPushesOneGlyphPerKnownCharacter)
{
    // The unknown '?' queues nothing but still moves the pen by 8, so C lands at 107 + 8 = 115.
    mFont.Printf(100, 50, "%s?%c", "AB", 'C');
    EXPECT_EQ(Queued(g2DPopC.mFontFront),
              (std::vector<std::vector<int>>{
                  {1, 0, 2, 4, 100, 50}, {4, 0, 3, 4, 103, 50}, {10, 0, 2, 4, 115, 50}}));
    const znDrawCommand& first = g2DPopC.mFontFront.mCommands[0];
    EXPECT_EQ(first.mImage, mFont.mImage);
    EXPECT_FALSE(first.mColorize);
    EXPECT_EQ(g2DPopC.mFontBack.mCount, 0);
}

TEST_F(znFontDrawTest, TheFontsAlphaAndLayerReachTheCommands)
{
    mFont.mFront = false;
    mFont.mAlpha = 0.5f;
    mFont.Printf(0, 0, "A");
    ASSERT_EQ(g2DPopC.mFontBack.mCount, 1);
    EXPECT_TRUE(g2DPopC.mFontBack.mCommands[0].mColorize);
    // Half of 255 is cut to 127, so the alpha byte is 0x7F.
    EXPECT_EQ(g2DPopC.mFontBack.mCommands[0].mColor, 0x7FFFFFFFu);
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
}

TEST_F(znFontDrawTest, FixedWidthCentresEachGlyphInTheWidest)
{
    // D is 1 wide and the widest glyph is 3, so each D starts (3 - 1) / 2 = 1 into its cell, and
    // the cells are 3 apart. The fixed-width flag must be off again after the call, or later
    // Printf calls would use it too.
    mFont.PrintfFixed(100, 50, "DD");
    EXPECT_EQ(Queued(g2DPopC.mFontFront),
              (std::vector<std::vector<int>>{{0, 4, 1, 4, 101, 50}, {0, 4, 1, 4, 104, 50}}));
    EXPECT_FALSE(mFont.mFixedWidth);
}

TEST_F(znFontDrawTest, CenteredStartsHalfTheWidthToTheLeft)
{
    // The width of 7 is halved as an integer, so the text starts at 100 - 3 = 97. Without scaling,
    // y is left alone.
    mFont.PrintfCentered(100, 50, "AB");
    EXPECT_EQ(Queued(g2DPopC.mFontFront),
              (std::vector<std::vector<int>>{{1, 0, 2, 4, 97, 50}, {4, 0, 3, 4, 100, 50}}));
}

TEST_F(znFontDrawTest, ScaledDrawingPushesAtTheGlyphsCentre)
{
    mFont.mScaled = true;
    mFont.mDrawScale = 2.0f;
    mFont.PrintfCentered(100, 50, "A");
    ASSERT_EQ(g2DPopC.mFontFront.mCount, 1);
    const znDrawCommand& c = g2DPopC.mFontFront.mCommands[0];
    EXPECT_TRUE(c.mScale);
    EXPECT_EQ(c.mExtra1, 2.0f);
    EXPECT_EQ(c.mExtra2, 2.0f);
    // Centred: x 100 - 5 / 2, y 50 - 4; then the glyph's centre.
    EXPECT_EQ(c.mX, 98 + 2);
    EXPECT_EQ(c.mY, 46 + 4);
}

TEST_F(znFontDrawTest, AnEmptyFontDrawsNothingButKeepsSpacing)
{
    znFont empty;
    EXPECT_FALSE(empty.Load("missing.fnt", 0));
    empty.Printf(0, 0, "AB");
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
    // With no glyphs, both letters count as unknown and advance 7 + 1.
    EXPECT_EQ(empty.TextWidth("AB"), 16);
}

TEST_F(znFontDrawTest, ACharacterListedPastTheLastGlyphIsUnknown)
{
    WriteWholeFile("font.fnt", Fnt("-1 -1", "4", "ABCDE"));
    ASSERT_TRUE(mFont.Load("font.fnt", 0));
    // E has index 4 in the character list, but the picture yields only glyphs 0 to 3. HasChar
    // consults the list alone, while measuring and drawing also need a glyph.
    EXPECT_TRUE(mFont.HasChar('E'));
    EXPECT_EQ(mFont.TextWidth("E"), 8);
    mFont.Printf(0, 0, "E");
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
}

TEST_F(znFontDrawTest, SpaceWidthsOutOfRangeAreClamped)
{
    // The space width is held between 0 and 1024, and the usual 1 is added on top. The last value
    // does not even fit an int.
    const struct
    {
        const char* space;
        int width;
    } cases[] = {{"-5", 1}, {"2147483647", 1025}, {"99999999999", 1025}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.space);
        WriteWholeFile("font.fnt", std::string("FONT\n-1 -1\n4\n") + c.space + "\nAB\n");
        ASSERT_TRUE(mFont.Load("font.fnt", 0));
        EXPECT_EQ(mFont.TextWidth(" "), c.width);
        EXPECT_EQ(mFont.TextWidth(std::string(255, ' ').c_str()), 255 * c.width);
    }
}

TEST_F(znFontDrawTest, TheFourSlotsAreSeparateFontsThatDrawIntoTheLayers)
{
    ASSERT_TRUE(g2DPopC.mFonts[2].Load("font.fnt", 0));
    g2DPopC.mFonts[2].Printf(10, 20, "B");
    g2DPopC.mFonts[3].Printf(10, 20, "B");
    EXPECT_EQ(Queued(g2DPopC.mFontFront), (std::vector<std::vector<int>>{{4, 0, 3, 4, 10, 20}}));
    EXPECT_FALSE(g2DPopC.mFonts[3].HasChar('B'));
    // The slot is global and outlives the test, while the fixture releases the picture, so the
    // slot is emptied here.
    g2DPopC.mFonts[2] = znFont();
}

} // namespace
