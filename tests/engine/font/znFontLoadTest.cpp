/*
 * Checks how a font is built from a .fnt text and its picture, by loading small files written on
 * the spot and reading the font's public state. The five lines of text give the picture id, the
 * row range, the glyph height, the space width and the characters. Loading cuts the range into
 * bands of the glyph height and collects runs of visible columns, left to right and band by band,
 * and the n-th glyph belongs to the n-th character. The failure tests load a good font first, so
 * that they also prove the old contents are gone.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/font/znFont.h"
#include "tests/engine/font/FontFixture.h"

namespace
{

class znFontLoadTest : public ::testing::Test, public FontFixture
{
protected:
    // x, y, width of every glyph in scan order.
    static std::vector<std::vector<int>> Glyphs(const znFont& font)
    {
        std::vector<std::vector<int>> glyphs;
        for (int i = 0; i < font.mGlyphs.mCount; i++)
        {
            glyphs.push_back({font.mGlyphs.mX[i], font.mGlyphs.mY[i], font.mGlyphs.mWidth[i]});
        }
        return glyphs;
    }

    // HasChar('A') shows that the character list was cleared too, since the good font loaded
    // beforehand contains an A.
    void ExpectEmpty() const
    {
        EXPECT_EQ(mFont.mImage, nullptr);
        EXPECT_EQ(mFont.mGlyphs.mCount, 0);
        EXPECT_FALSE(mFont.HasChar('A'));
    }

    znFont mFont;
};

TEST_F(znFontLoadTest, GlyphsAreTheColumnsWithAlphaOfSixOrMore)
{
    ASSERT_TRUE(LoadFont(mFont, Fnt()));
    // Column 5 reaches alpha 6 and so joins columns 4 and 6 into one glyph 3 wide, while column 7
    // stays at 5 and ends it. D is found in the second band, hence y 4.
    EXPECT_EQ(Glyphs(mFont), (std::vector<std::vector<int>>{{1, 0, 2}, {4, 0, 3}, {10, 0, 2}, {0, 4, 1}}));
    EXPECT_EQ(mFont.mGlyphs.mWidest, 3);
    EXPECT_EQ(mFont.mFile.mGlyphHeight, 4);
    EXPECT_EQ(mFont.mFile.mSpaceWidth, 3);
    EXPECT_STREQ(mFont.mFile.mChars, "ABCD");
    EXPECT_TRUE(mFont.HasChar('D'));
    EXPECT_FALSE(mFont.HasChar('\n'));
    // The terminating zero must not count as a listed character, although a plain strchr would
    // find it.
    EXPECT_FALSE(mFont.HasChar(0));
    ASSERT_NE(mFont.mImage, nullptr);
    // The count must be back at zero once loading has finished, or the picture would stay locked.
    EXPECT_EQ(mFont.mImage->mLockCount, 0);
}

TEST_F(znFontLoadTest, BandsEndBeforeTheLastRowWhichLiesInThePicture)
{
    // A band starting at y is scanned only if y + 4 is less than the end row. With 9 rows, the
    // bands at 0 and 4 pass (4 < 9, 8 < 9); with 8 rows, or the range "0 8", the second fails (8 <
    // 8). A value of -1 or a missing one means the picture's own edge, and a start of 5 fails
    // because 5 + 4 is not below 9.
    const struct
    {
        const char* rows;
        int pictureRows;
        int glyphs;
    } cases[] = {
        {"-1 -1", 9, 4},
        // An exact multiple of the glyph height loses its last band.
        {"-1 -1", 8, 3},
        {"0 8", 9, 3},
        {"", 9, 4},
        {"4", 9, 1},
        {"-7 -9", 9, 0},
        // Rows past the picture are its bottom.
        {"-100 1000", 9, 4},
        {"4 1000", 9, 1},
        {"5 1000", 9, 0},
        {"2147483647 2147483647", 9, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.rows << "\" " << c.pictureRows);
        znFont font;
        EXPECT_TRUE(LoadFont(font, Fnt(c.rows), c.pictureRows));
        EXPECT_EQ(font.mGlyphs.mCount, c.glyphs);
        // Each case writes font.tga afresh, and not always with the same number of rows, so the
        // picture is released before the next load.
        gResource.ReleaseImages();
    }
}

TEST_F(znFontLoadTest, AHugeGlyphHeightScansNothing)
{
    // A band this tall cannot end before row 9, so there are no glyphs, yet the load itself
    // succeeds.
    ASSERT_TRUE(LoadFont(mFont, Fnt("0 9", "2147483647")));
    EXPECT_EQ(mFont.mGlyphs.mCount, 0);
}

TEST_F(znFontLoadTest, KeepsNinetySixCharactersAndGlyphs)
{
    // 100 one-column glyphs, one every other column.
    const int width = 200;
    // Five rows are needed for one band of 4, because a band must end before the last row.
    std::vector<uint32_t> pixels(size_t(width) * 5, 0);
    for (int x = 0; x < width; x += 2)
    {
        pixels[size_t(x)] = OPAQUE;
    }
    WriteTgaFile("font.tga", width, 5, pixels);
    RegisterPictures();
    std::string chars;
    for (int i = 0; i < 100; i++)
    {
        chars += char('!' + i);
    }
    WriteWholeFile("font.fnt", Fnt("-1 -1", "4", chars));
    ASSERT_TRUE(mFont.Load("font.fnt", 0));
    EXPECT_EQ(mFont.mGlyphs.mCount, 96);
    // Glyphs start at every even column, so the last one kept, index 95, is at 2 * 95 = 190.
    EXPECT_EQ(mFont.mGlyphs.mX[95], 190);
    EXPECT_EQ(strlen(mFont.mFile.mChars), 96u);
    // Code 33 + 95 = 128 is the last one kept. It is negative where char is signed, so the lookup
    // has to cope with that as well.
    EXPECT_TRUE(mFont.HasChar(char('!' + 95)));
    EXPECT_FALSE(mFont.HasChar(char('!' + 96)));
}

TEST_F(znFontLoadTest, AGlyphHeightBelowOneFailsAndLeavesAnEmptyFont)
{
    // The list covers zero, a negative number, an empty line, text that is no number, and a value
    // below the int range.
    for (const char* height : {"0", "-4", "", "four", "-2147483649"})
    {
        SCOPED_TRACE(height);
        ASSERT_TRUE(LoadFont(mFont, Fnt()));
        EXPECT_FALSE(LoadFont(mFont, Fnt("-1 -1", height)));
        ExpectEmpty();
    }
}

TEST_F(znFontLoadTest, NoPictureFailsAndLeavesAnEmptyFont)
{
    const struct
    {
        const char* what;
        std::string fnt;
        const char* file;
    } cases[] = {
        {"absent id", "NONE\n-1 -1\n4\n3\nABCD\n", "font.fnt"},
        {"missing picture file", "GONE\n-1 -1\n4\n3\nABCD\n", "font.fnt"},
        {"id shorter than four", "FON\n-1 -1\n4\n3\nABCD\n", "font.fnt"},
        {"empty file", "", "font.fnt"},
        {"missing .fnt", Fnt(), "other.fnt"},
        {"null name", Fnt(), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The good load puts glyphs and characters into the font that the failing load must then
        // remove.
        ASSERT_TRUE(LoadFont(mFont, Fnt()));
        WriteWholeFile("font.fnt", c.fnt);
        EXPECT_FALSE(mFont.Load(c.file, 0));
        ExpectEmpty();
    }
}

TEST_F(znFontLoadTest, LineEndsAreNotPartOfTheLines)
{
    const struct
    {
        const char* what;
        std::string fnt;
    } cases[] = {
        {"CR LF", "FONT\r\n-1 -1\r\n4\r\n3\r\nABCD\r\n"},
        {"no end on the last line", "FONT\n-1 -1\n4\n3\nABCD"},
        {"a lone CR at the end", "FONT\n-1 -1\n4\n3\nABCD\r"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadFont(mFont, c.fnt));
        // A carriage return left on the line would show up here as a fifth character.
        EXPECT_STREQ(mFont.mFile.mChars, "ABCD");
        EXPECT_EQ(mFont.mGlyphs.mCount, 4);
        EXPECT_EQ(mFont.mFile.mSpaceWidth, 3);
    }
}

TEST_F(znFontLoadTest, ALongLineDoesNotSpillIntoTheNext)
{
    // If the tail of this line were taken for the next one, its 9 would become the glyph height.
    // The rest of an overlong line therefore has to be skipped, and the 300 characters are cut to
    // 96.
    const std::string longRows = "-1 -1" + std::string(400, ' ') + "9";
    ASSERT_TRUE(LoadFont(mFont, Fnt(longRows, "4", std::string(300, 'A'))));
    EXPECT_EQ(mFont.mFile.mGlyphHeight, 4);
    EXPECT_EQ(mFont.mFile.mSpaceWidth, 3);
    EXPECT_EQ(strlen(mFont.mFile.mChars), 96u);
}

} // namespace
