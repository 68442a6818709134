// The font generator as the build runs it: the same bytes on every run, and
// four fonts whose pictures the engine's glyph scan cuts into exactly one
// glyph per character.

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/font/znFont.h"
#include "engine/resource/znImage.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/TgaEncoder.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

bool WriteFonts(const std::string& folder, const std::string& environment = std::string())
{
    return RunTool(environment + ShellQuoted(GEN_FONTS_PROGRAM) + " " + ShellQuoted(folder));
}

const char* const kImageList = "FNRM data\\fnt\\fontnrml.tga\nFSML data\\fnt\\fontsmll.tga\n"
                               "FNUM data\\fnt\\fontnumbers.tga\nFCMB data\\fnt\\fontcombos.tga\n";
const char* const kFonts[] = {"data\\fnt\\fontnrml.fnt", "data\\fnt\\fontsmll.fnt",
                              "data\\fnt\\fontnumbers.fnt", "data\\fnt\\fontcombos.fnt"};

// Alpha of every pixel of a column within a band, at most the band's height.
std::vector<int> ColumnAlpha(znImage& image, int column, int top, int height)
{
    std::vector<int> alpha;
    for (int row = top; row < top + height; ++row)
    {
        unsigned char pixel[4] = {0, 0, 0, 0};
        image.GetPixel(column, row, pixel);
        alpha.push_back(pixel[3]);
    }
    return alpha;
}

TEST(GenFontsTest, TwoRunsGiveTheSameBytes)
{
    TempDir dir;
    ASSERT_TRUE(WriteFonts(dir.File("a")));
    ASSERT_TRUE(WriteFonts(dir.File("b")));
    const auto first = FolderBytes(dir.File("a/fnt"));
    EXPECT_EQ(first.size(), 2 * std::size(kFonts));
    EXPECT_EQ(first, FolderBytes(dir.File("b/fnt")));
}

// A gap inside a glyph would split it and a marked gap would join two:
// either shifts every later character onto the wrong picture.
TEST(GenFontsTest, EachFontScansAsOneGlyphPerCharacter)
{
    TempDir dir(TempDir::Enter::Yes);
    ASSERT_TRUE(WriteFonts("data"));
    WriteWholeFile("images.rsc", kImageList);
    ASSERT_TRUE(gResource.LoadImageList("images.rsc"));
    for (const char* file : kFonts)
    {
        SCOPED_TRACE(file);
        znFont font;
        ASSERT_TRUE(font.Load(file, 0));
        ASSERT_NE(font.mImage, nullptr);
        EXPECT_EQ(font.mGlyphs.mCount, 94);
        EXPECT_EQ(int(strlen(font.mFile.mChars)), 94);
        EXPECT_LT(font.TextWidth("i"), font.TextWidth("W"));
        // The two marks of '"' make one glyph, wider than the one of '\''.
        EXPECT_GT(font.TextWidth("\""), font.TextWidth("'"));
        EXPECT_GT(font.TextWidth("A B"), font.TextWidth("AB"));
        for (int glyph = 0; glyph < font.mGlyphs.mCount; ++glyph)
        {
            const int after = font.mGlyphs.mX[glyph] + font.mGlyphs.mWidth[glyph];
            const std::vector<int> gap =
                ColumnAlpha(*font.mImage, after, font.mGlyphs.mY[glyph], font.mFile.mGlyphHeight);
            EXPECT_EQ(gap, std::vector<int>(gap.size(), 0)) << "after glyph " << glyph;
        }
    }
    gResource.ReleaseImages();
}

// Bands must end before the last row: "-1 -1" reads the whole picture, so a
// picture three bands tall gives two.
TEST(GenFontsTest, APictureThreeBandsTallScansTwo)
{
    TempDir dir(TempDir::Enter::Yes);
    const int width = 5;
    const int height = 4;
    std::vector<uint32_t> pixels(size_t(width) * size_t(3 * height), 0);
    for (int band = 0; band < 3; ++band)
    {
        // Two glyphs a band, one column each, marked in the band's last row.
        pixels[size_t(band * height + height - 1) * width + 1] = 0xFF000000;
        pixels[size_t(band * height + height - 1) * width + 3] = 0x06000000;
    }
    const std::vector<uint8_t> picture = ImageLib::EncodeTGA(width, 3 * height, pixels.data());
    WriteWholeFile("tiny.tga", std::string(picture.begin(), picture.end()));
    WriteWholeFile("images.rsc", "TINY tiny.tga\n");
    WriteWholeFile("tiny.fnt", "TINY\n-1 -1\n4\n3\nabcdef\n");
    ASSERT_TRUE(gResource.LoadImageList("images.rsc"));
    znFont font;
    ASSERT_TRUE(font.Load("tiny.fnt", 0));
    EXPECT_EQ(font.mGlyphs.mCount, 4);
    EXPECT_EQ(font.mGlyphs.mY[2], height);
    EXPECT_EQ(font.mGlyphs.mX[3], 3);
    gResource.ReleaseImages();
}

// Without DejaVu Sans the tool writes nothing rather than fonts of some
// stand-in face.
TEST(GenFontsTest, AMissingFaceFailsTheRun)
{
    TempDir dir;
    WriteWholeFile(dir.File("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    EXPECT_FALSE(
        WriteFonts(dir.File("data"), "FONTCONFIG_FILE=" + ShellQuoted(dir.File("fonts.conf")) + " "));
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/fnt/fontnrml.fnt")));
}

} // namespace
