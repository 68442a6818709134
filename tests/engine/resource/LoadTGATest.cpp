/*
 * Writes small pictures to disk with WriteTgaFile, reads them back through LoadTGA and compares
 * size and pixels with what went in. Each test enters its own temporary folder first, so that bare
 * names such as picture.tga resolve there. The shared 3 by 2 picture is held as ARGB words, top
 * row first, and BitsOf brings a loaded image into the same form for the comparison.
 */
#include "engine/resource/LoadTGA.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "tests/engine/resource/TgaFiles.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/TempDir.h"

namespace
{

// The six alpha bytes all differ, so a lost or forced alpha shows, and the two rows differ, so
// rows in the wrong order show too.
const std::vector<uint32_t> kPixels = {0x12345678, 0x80FF0000, 0x00000000,
                                       0xFFABCDEF, 0x7F00FF00, 0x01020304};

std::vector<uint32_t> BitsOf(Tern::DDImage& image)
{
    const uint32_t* const bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + size_t(image.mWidth) * size_t(image.mHeight));
}

// Works on its own copy and fills the alpha byte: 0x12345678 becomes 0xFF345678, the value
// expected from a file that stores no alpha.
std::vector<uint32_t> Opaque(std::vector<uint32_t> pixels)
{
    for (uint32_t& pixel : pixels)
    {
        pixel |= 0xFF000000;
    }
    return pixels;
}

struct TgaCase
{
    const char* what;
    int depth;
    bool topFirst;
    std::vector<uint32_t> expected;
};

TEST(LoadTGATest, ReadsTheDepthsAndBothRowOrders)
{
    const TempDir dir(TempDir::Enter::Yes);
    const TgaCase cases[] = {
        {"24-bit pixels are opaque", 24, true, Opaque(kPixels)},
        {"32-bit pixels keep their alpha", 32, true, kPixels},
        {"bottom-up rows are flipped", 32, false, kPixels},
        {"bottom-up 24-bit", 24, false, Opaque(kPixels)},
    };
    for (const TgaCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteTgaFile("picture.tga", 3, 2, kPixels, c.depth, c.topFirst);
        // The caller owns the returned image; each round overwrites the same file and frees the
        // image of the round before.
        const std::unique_ptr<Tern::DDImage> image(LoadTGA("picture.tga"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mWidth, 3);
        EXPECT_EQ(image->mHeight, 2);
        EXPECT_EQ(BitsOf(*image), c.expected);
    }
}

TEST(LoadTGATest, FindsLooseFilesByWindowsNames)
{
    const TempDir dir(TempDir::Enter::Yes);
    WriteTgaFile("data/Block.tga", 3, 2, kPixels);
    // Both the separator and the case of the B differ from the name the file was written under.
    const std::unique_ptr<Tern::DDImage> image(LoadTGA("data\\block.tga"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BitsOf(*image), kPixels);
}

TEST(LoadTGATest, MakesItsSurfaceOnTheApplicationsDisplay)
{
    const TempDir dir(TempDir::Enter::Yes);
    TestSupport::HeadlessDisplay display(32);
    ASSERT_TRUE(display.IsReady());
    WriteTgaFile("picture.tga", 3, 2, kPixels);
    const std::unique_ptr<Tern::DDImage> image(LoadTGA("picture.tga"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mDDInterface, display.Get());
    EXPECT_EQ(BitsOf(*image), kPixels);
}

TEST(LoadTGATest, GivesNoSurfaceForWhatItCannotRead)
{
    const TempDir dir(TempDir::Enter::Yes);
    const std::vector<uint8_t> whole = ImageLib::EncodeTGA(3, 2, kPixels.data(), 32, true);
    const std::string bytes(whole.begin(), whole.end());
    const std::vector<uint8_t> empty = ImageLib::EncodeTGA(0, 0, nullptr, 32, true);
    std::string compressed = bytes;
    // Byte 2 of a TGA header is the image type, and 10 means run-length coded true colour. The
    // pixel bytes behind it stay as they were.
    compressed[2] = 10;
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"header only", bytes.substr(0, 18)},
        {"last pixel cut short", bytes.substr(0, bytes.size() - 1)},
        {"no pixels at all", std::string(empty.begin(), empty.end())},
        {"run-length compressed", compressed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteWholeFile("bad.tga", c.bytes);
        EXPECT_EQ(LoadTGA("bad.tga"), nullptr);
    }
    EXPECT_EQ(LoadTGA("missing.tga"), nullptr);
    EXPECT_EQ(LoadTGA(nullptr), nullptr);
}

} // namespace
