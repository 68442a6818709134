// The PNG and JPEG writers, read back with the libraries themselves.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "tests/framework/graphics/PictureFileReader.h"
#include "tests/support/TempDir.h"

namespace
{

// Owns a copy of the pixels for as long as the picture lives.
void FillPicture(ImageLib::Image& image, int width, int height, const std::vector<uint32_t>& pixels)
{
    image.mWidth = width;
    image.mHeight = height;
    // The array is handed to the image, so callers neither free it nor need to keep the vector.
    image.mBits = new uint32_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), image.mBits);
}

int ChannelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    // Stops before bit 24, so alpha is not compared.
    for (int shift = 0; shift < 24; shift += 8)
    {
        // Converted to int first, since an unsigned difference would wrap instead of going
        // negative.
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = d > largest ? d : largest;
    }
    return largest;
}

TEST(ImageWriterTest, PNGKeepsEveryPixelAndItsAlpha)
{
    const TempDir temp;
    // Includes colours under alpha 0x01 and 0x7F that would lose precision if they were multiplied
    // by alpha on the way.
    const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060, 0x00000000,
                                          0x01FFFFFF, 0xFFFF0000, 0x7F00FF00};
    ImageLib::Image image;
    FillPicture(image, 3, 2, pixels);

    ASSERT_TRUE(ImageLib::WritePNGFile(temp.File("p.png"), image));
    const Tern::ReadPicture read = Tern::ReadPNGPicture(temp.File("p.png"));
    EXPECT_EQ(read.mWidth, 3);
    EXPECT_EQ(read.mHeight, 2);
    EXPECT_EQ(read.mPixels, pixels);
}

TEST(ImageWriterTest, JPEGKeepsAGradientClose)
{
    const TempDir temp;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 64; ++y)
    {
        for (uint32_t x = 0; x < 64; ++x)
        {
            // Red follows x and green follows y up to 63 * 4 = 252, so neither spills into the
            // next byte; blue stays at 0x80.
            pixels.push_back(0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | 0x80);
        }
    }
    ImageLib::Image image;
    FillPicture(image, 64, 64, pixels);

    ASSERT_TRUE(ImageLib::WriteJPEGFile(temp.File("t.jpg"), image, 90));
    const Tern::ReadPicture read = Tern::ReadJPEGPicture(temp.File("t.jpg"));
    // Asserted, not just expected, because the loop below indexes the read pixels by the written
    // count.
    ASSERT_EQ(read.mWidth, 64);
    ASSERT_EQ(read.mHeight, 64);
    int worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const int d = ChannelDistance(read.mPixels[i], pixels[i]);
        worst = d > worst ? d : worst;
    }
    // JPEG is lossy, so a channel may be off by up to 8 levels.
    EXPECT_LE(worst, 8);
}

TEST(ImageWriterTest, AFailedWriteLeavesNoFileBehind)
{
    const TempDir temp;
    ImageLib::Image picture;
    FillPicture(picture, 1, 1, {0xFFFFFFFF});
    ImageLib::Image empty;
    // These files already sit at target paths, to show that a refused write leaves existing
    // content untouched.
    WriteWholeFile(temp.Path() / "kept.png", "old");
    WriteWholeFile(temp.Path() / "kept.jpg", "old");

    struct Case
    {
        const char* name;
        const ImageLib::Image* image;
        std::string path;
    };
    // Paths carry no extension, since each writer gets its own below. The first case has no folder
    // to write into; the second aims at the existing files, which must survive.
    const Case cases[] = {
        {"a missing folder", &picture, temp.File("missing/shot")},
        {"a picture without pixels", &empty, temp.File("kept")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ImageLib::WritePNGFile(c.path + ".png", *c.image));
        EXPECT_FALSE(ImageLib::WriteJPEGFile(c.path + ".jpg", *c.image, 80));
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "missing"));
    EXPECT_EQ(ReadWholeFile(temp.Path() / "kept.png"), "old");
    EXPECT_EQ(ReadWholeFile(temp.Path() / "kept.jpg"), "old");
    // Nothing else, no temporary file either.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
    {
        (void)entry;
        ++entries;
    }
    // Just kept.png and kept.jpg.
    EXPECT_EQ(entries, 2);
}

} // namespace
