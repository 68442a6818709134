// The placeholder's data writer as the build runs it: the same bytes on
// every run, and fonts the engine reads glyph for character.

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/font/znFont.h"
#include "engine/resource/znResource.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

bool WriteContent(const std::string& folder, const std::string& splash)
{
    return RunTool(ShellQuoted(PLACEHOLDER_CONTENT_PROGRAM) + " " + ShellQuoted(folder) + " " +
                   ShellQuoted(splash));
}

TEST(PlaceholderContentTest, TwoRunsGiveTheSameBytes)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("a"));
    std::filesystem::create_directory(dir.File("b"));
    ASSERT_TRUE(WriteContent(dir.File("a"), dir.File("a.cpp")));
    ASSERT_TRUE(WriteContent(dir.File("b"), dir.File("b.cpp")));
    const auto first = FolderBytes(dir.File("a"));
    EXPECT_GE(first.size(), 18u);
    EXPECT_EQ(first, FolderBytes(dir.File("b")));
    EXPECT_EQ(ReadWholeFile(dir.File("a.cpp")), ReadWholeFile(dir.File("b.cpp")));
}

// Every character of a font needs its own glyph: a gap inside a glyph would
// split it and shift every later character onto the wrong picture.
TEST(PlaceholderContentTest, EachFontHasOneGlyphPerCharacter)
{
    TempDir dir(TempDir::Enter::Yes);
    ASSERT_TRUE(WriteContent(dir.File("."), dir.File("splash.cpp")));
    WriteWholeFile("images.rsc", "FONT fonts.tga\n");
    gResource.LoadImageList("images.rsc");
    for (const char* file : {"font0.fnt", "font1.fnt"})
    {
        SCOPED_TRACE(file);
        znFont font;
        ASSERT_TRUE(font.Load(file, 0));
        EXPECT_EQ(font.mGlyphs.mCount, 94);
        EXPECT_EQ(int(strlen(font.mFile.mChars)), 94);
        // "i" (3 columns) is narrower than "W" (5), each twice its size plus
        // its shadow, advancing by one more; a blank by the space width
        // and one.
        EXPECT_EQ(font.TextWidth("i"), 8);
        EXPECT_EQ(font.TextWidth("W"), 12);
        EXPECT_EQ(font.TextWidth("W W"), 12 + 8 + 12);
    }
    gResource.ReleaseImages();
}

} // namespace
