#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/imgdiff/PictureCompare.h"
#include "tools/imgdiff/PngPicture.h"

namespace
{

using ImgDiff::Picture;

// A 100 x 100 picture with something in every channel, so a change shows
// wherever it is made.
Picture Scene()
{
    Picture p;
    p.mWidth = 100;
    p.mHeight = 100;
    for (uint32_t y = 0; y < 100; ++y)
    {
        for (uint32_t x = 0; x < 100; ++x)
        {
            p.mPixels.push_back(0xFF000000u | ((x * 2 + 20) << 16) | ((y * 2 + 20) << 8) |
                                ((x + y) / 2 + 40));
        }
    }
    return p;
}

// The picture with count pixels, three apart in both directions, moved by
// delta in the blue channel (or the alpha one).
Picture Speckled(int count, int delta, int shift = 0)
{
    Picture p = Scene();
    for (int i = 0; i < count; ++i)
    {
        const size_t at = size_t((i / 33) * 3) * 100 + size_t((i % 33) * 3);
        p.mPixels[at] -= uint32_t(delta) << shift;
    }
    return p;
}

// The picture with a w x h area at (x, y) moved by delta in red.
Picture Patched(int x, int y, int w, int h, int delta)
{
    Picture p = Scene();
    for (int dy = 0; dy < h; ++dy)
    {
        for (int dx = 0; dx < w; ++dx)
        {
            p.mPixels[size_t(y + dy) * 100 + size_t(x + dx)] += uint32_t(delta) << 16;
        }
    }
    return p;
}

TEST(ImgDiffCompareTest, PassesScatteredSmallDifferencesAndFailsWholeBlocksOrTooMany)
{
    Picture flat = Scene();
    for (uint32_t& p : flat.mPixels)
    {
        p += 0x00080808u; // 8 more in red, green and blue
    }
    struct Case
    {
        const char* what;
        Picture other;
        int threshold;
        size_t beyond;
        size_t blocks;
        int blockX;
        int blockY;
        bool passed;
    };
    const Case cases[] = {
        {"the same picture", Scene(), 8, 0, 0, -1, -1, true},
        {"every pixel 8 apart is within", flat, 8, 0, 0, -1, -1, true},
        {"one pixel in a hundred beyond", Speckled(100, 9), 8, 100, 0, -1, -1, true},
        {"one more", Speckled(101, 9), 8, 101, 0, -1, -1, false},
        {"alpha counts", Speckled(101, 9, 24), 8, 101, 0, -1, -1, false},
        {"16-bit rounding", Speckled(500, 16), 16, 0, 0, -1, -1, true},
        {"beyond 16", Speckled(101, 17), 16, 101, 0, -1, -1, false},
        {"a 4x4 area off the grid", Patched(5, 6, 4, 4, 40), 8, 16, 1, 5, 6, false},
        {"a 5x4 area holds two", Patched(9, 2, 5, 4, 40), 8, 20, 2, 9, 2, false},
        {"a 3x10 strip holds none", Patched(50, 50, 3, 10, 40), 8, 30, 0, -1, -1, true},
        {"a 4x4 area within the threshold", Patched(5, 6, 4, 4, 8), 8, 0, 0, -1, -1, true},
    };
    for (const Case& c : cases)
    {
        const ImgDiff::Comparison r = ImgDiff::ComparePictures(Scene(), c.other, c.threshold);
        EXPECT_TRUE(r.mSameSize) << c.what;
        EXPECT_EQ(r.mPixels, 10000u) << c.what;
        EXPECT_EQ(r.mBeyond, c.beyond) << c.what;
        EXPECT_EQ(r.mWholeBlocks, c.blocks) << c.what;
        EXPECT_EQ(r.mFirstBlockX, c.blockX) << c.what;
        EXPECT_EQ(r.mFirstBlockY, c.blockY) << c.what;
        EXPECT_EQ(r.mPassed, c.passed) << c.what;
    }
}

TEST(ImgDiffCompareTest, PicturesOfOtherSizesFailAndTheReportSaysWhy)
{
    Picture wide = Scene();
    wide.mWidth = 200;
    wide.mHeight = 50;
    const ImgDiff::Comparison sized = ImgDiff::ComparePictures(Scene(), wide, 8);
    EXPECT_FALSE(sized.mSameSize);
    EXPECT_FALSE(sized.mPassed);
    EXPECT_EQ(ImgDiff::ComparisonReport(sized, Scene(), wide, 8),
              "sizes: 100 x 100 against 200 x 50\nFAIL: the pictures differ in size\n");

    const Picture block = Patched(5, 6, 4, 4, 40);
    EXPECT_EQ(ImgDiff::ComparisonReport(ImgDiff::ComparePictures(Scene(), block, 8), Scene(), block, 8),
              "pixels: 10000\nbeyond 8: 16 (0.160%, at most 1% passes)\nlargest channel difference: 40\n"
              "whole 4x4 blocks beyond: 1 (the first at 5,6)\nFAIL: a whole 4x4 block differs\n");
    const Picture many = Speckled(101, 9);
    EXPECT_EQ(ImgDiff::ComparisonReport(ImgDiff::ComparePictures(Scene(), many, 8), Scene(), many, 8),
              "pixels: 10000\nbeyond 8: 101 (1.010%, at most 1% passes)\nlargest channel difference: 9\n"
              "whole 4x4 blocks beyond: 0\nFAIL: more than 1% of the pixels differ\n");
}

TEST(ImgDiffCompareTest, DifferencePictureMarksEachKindOfPixel)
{
    // A 4x4 block beyond at (0, 0), one lone pixel beyond at (10, 10), a
    // small difference at (20, 20).
    Picture other = Patched(0, 0, 4, 4, 40);
    other.mPixels[10 * 100 + 10] += 40u << 16;
    other.mPixels[20 * 100 + 20] += 2u << 16;
    const Picture d = ImgDiff::DifferencePicture(Scene(), other, 8);
    ASSERT_EQ(d.mWidth, 100);
    ASSERT_EQ(d.mHeight, 100);
    auto at = [&d](int x, int y) { return d.mPixels[size_t(y) * 100 + size_t(x)]; };
    EXPECT_EQ(at(3, 3), 0xFFFF00FFu);
    EXPECT_EQ(at(10, 10), 0xFFFF0000u);
    const uint32_t small = at(20, 20);
    EXPECT_EQ(small & 0xFF, 0u);
    EXPECT_EQ((small >> 16) & 0xFF, (small >> 8) & 0xFF);
    EXPECT_GT((small >> 16) & 0xFF, 96u);
    // Where they agree: a quarter of the scene's brightness, grey.
    const uint32_t same = at(50, 50);
    const uint32_t grey = same & 0xFF;
    EXPECT_EQ(same, 0xFF000000u | grey << 16 | grey << 8 | grey);
    EXPECT_GT(grey, 20u);
    EXPECT_LT(grey, 40u);
}

// PNG's CRC-32, to make a header that is valid but says too much.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
    {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k)
        {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

std::string BigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

class ImgDiffFileTest : public ::testing::Test
{
protected:
    TempDir mDir;

    std::string Write(const std::string& name, const Picture& picture)
    {
        std::string error;
        EXPECT_TRUE(ImgDiff::WritePngFile(mDir.File(name), picture, &error)) << error;
        return mDir.File(name);
    }

    // The bytes of a PNG whose header claims width x height.
    std::string Claiming(uint32_t width, uint32_t height)
    {
        std::string bytes = ReadWholeFile(Write("claim.png", Scene()));
        const std::string chunk = "IHDR" + BigEndian(width) + BigEndian(height) + bytes.substr(24, 5);
        return bytes.substr(0, 12) + chunk + BigEndian(Crc32(chunk)) + bytes.substr(33);
    }

    // imgdiff's exit status; its output in "out".
    int Imgdiff(const std::string& arguments)
    {
        RunTool(ShellQuoted(IMGDIFF_PROGRAM) + " " + arguments + " >" + ShellQuoted(mDir.File("out")) +
                " 2>&1; echo $? >" + ShellQuoted(mDir.File("status")));
        return std::stoi(ReadWholeFile(mDir.File("status")));
    }

    std::string Output() { return ReadWholeFile(mDir.File("out")); }
};

TEST_F(ImgDiffFileTest, PicturesGoOutAndComeBackWithEveryChannel)
{
    Picture p = Speckled(300, 0x30, 24); // translucent pixels too
    p.mPixels[0] = 0x00000000u;
    Picture back;
    std::string error;
    ASSERT_TRUE(ImgDiff::ReadPngFile(Write("p.png", p), &back, &error)) << error;
    EXPECT_EQ(back.mWidth, 100);
    EXPECT_EQ(back.mHeight, 100);
    EXPECT_EQ(back.mPixels, p.mPixels);
}

TEST_F(ImgDiffFileTest, BadBytesAreRefusedWithAReason)
{
    const std::string good = ReadWholeFile(Write("good.png", Scene()));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"the signature alone", good.substr(0, 8)},
        {"cut in its pixels", good.substr(0, good.size() / 2)},
        {"a bad header checksum", good.substr(0, 20) + "\x7F" + good.substr(21)},
        {"too many pixels", Claiming(9000, 9000)},
        {"no pixels", Claiming(0, 10)},
    };
    for (const auto& [what, bytes] : cases)
    {
        Picture picture;
        std::string error;
        EXPECT_FALSE(ImgDiff::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                        &picture, &error))
            << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_TRUE(picture.mPixels.empty()) << what;
    }
    Picture picture;
    std::string error;
    EXPECT_FALSE(ImgDiff::ReadPngFile(mDir.File("missing.png"), &picture, &error));
    EXPECT_EQ(error, mDir.File("missing.png") + ": cannot be opened");
    EXPECT_FALSE(ImgDiff::ReadPngFile(mDir.Str(), &picture, &error));
    EXPECT_EQ(error, mDir.Str() + ": cannot be read");
}

TEST_F(ImgDiffFileTest, TheProgramExitsByItsVerdictAndWritesTheDifference)
{
    const std::string same = ShellQuoted(Write("a.png", Scene()));
    const std::string speckled = ShellQuoted(Write("speckled.png", Speckled(200, 12)));
    const std::string rounded = ShellQuoted(Write("rounded.png", Speckled(200, 16)));
    WriteWholeFile(mDir.File("text.png"), "not a picture");
    const std::string text = ShellQuoted(mDir.File("text.png"));
    const std::string diff = mDir.File("diff.png");
    struct Case
    {
        std::string arguments;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {same + " " + same, 0, "pass\n"},
        {same + " " + speckled, 1, "FAIL: more than 1% of the pixels differ\n"},
        {"--16bit " + same + " " + speckled, 0, "beyond 16: 0 "},
        {"--threshold 15 " + same + " " + rounded, 1, "beyond 15: 200 "},
        {"--diff " + ShellQuoted(diff) + " " + same + " " + speckled, 1, "difference picture: "},
        {same + " " + text, 2, "text.png: not a PNG picture ("},
        {same + " " + ShellQuoted(mDir.File("gone.png")), 2, "gone.png: cannot be opened\n"},
        {"--threshold 256 " + same + " " + same, 2, "the threshold is a whole number from 0 to 255\n"},
        {"--threshold 8x " + same + " " + same, 2, "the threshold is a whole number"},
        {same, 2, "usage: "},
        {same + " " + same + " " + same, 2, "usage: "},
        {"--diff " + ShellQuoted(mDir.File("no/such/folder/d.png")) + " " + same + " " + same, 2,
         "d.png: cannot be written"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Imgdiff(c.arguments), c.status) << c.arguments << "\n" << Output();
        EXPECT_NE(Output().find(c.said), std::string::npos) << c.arguments << "\n" << Output();
    }
    Picture written;
    std::string error;
    ASSERT_TRUE(ImgDiff::ReadPngFile(diff, &written, &error)) << error;
    EXPECT_EQ(written.mPixels, ImgDiff::DifferencePicture(Scene(), Speckled(200, 12), 8).mPixels);
}

} // namespace
