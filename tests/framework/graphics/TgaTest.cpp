/*
 * Builds TGA files byte by byte in memory and checks the pictures, or the refusals, that come
 * back. WriteTga turns a TgaFixture into file bytes, Decode runs them through DecodeTGA, and
 * PixelsOf copies the result out for comparison. Damaged files are made by writing a well-formed
 * one and then patching or cutting its bytes, so the header can claim what the data does not hold.
 * The TgaFileTest cases put such bytes on disk and go through LoadImageByName, which can also join
 * a picture with a separate alpha picture.
 */
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"

namespace ImageLib
{
namespace
{

// A tiny TGA writer for fixtures: pixels are 0xAARRGGBB, rows from the top,
// stored top-first when the descriptor has 0x20, else bottom-first.
struct TgaFixture
{
    int width = 0;
    int height = 0;
    // WriteTga stores a fourth byte, the alpha, only when this is exactly 32; any other value
    // gives three bytes a pixel.
    int depth = 32;
    int imageType = 2;
    // The low four bits give the number of alpha bits, here 8.
    int descriptor = 0x28;
    std::string id;
    int colorMapType = 0;
    // Length and entry size alone decide how many map bytes are written; colorMapType only goes
    // into the header.
    int colorMapLength = 0;
    int colorMapEntryBits = 0;
    // Must hold at least width * height entries, since WriteTga indexes it without a check.
    std::vector<uint32_t> pixels;
};

// Low byte first, as TGA wants it: 8192 (0x2000) becomes 0x00, 0x20.
void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Writes the 18 header bytes, then ID, colour map and pixels. The tests patch the header by
// offset, so the order of the pushes must stay: 0 is the ID length, 1 the map type, 5-6 the map
// length, 7 the map entry bits, 12-13 the width, 14-15 the height and 16 the depth.
std::vector<uint8_t> WriteTga(const TgaFixture& fixture)
{
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(fixture.id.size()));
    out.push_back(static_cast<uint8_t>(fixture.colorMapType));
    out.push_back(static_cast<uint8_t>(fixture.imageType));
    Put16(out, 0);
    Put16(out, fixture.colorMapLength);
    out.push_back(static_cast<uint8_t>(fixture.colorMapEntryBits));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, fixture.width);
    Put16(out, fixture.height);
    out.push_back(static_cast<uint8_t>(fixture.depth));
    out.push_back(static_cast<uint8_t>(fixture.descriptor));
    out.insert(out.end(), fixture.id.begin(), fixture.id.end());
    // Entry bits are rounded up to whole bytes: 3 entries of 24 bits take 9 bytes, and a 15-bit
    // entry would take 2.
    for (int i = 0; i < fixture.colorMapLength * ((fixture.colorMapEntryBits + 7) / 8); ++i)
    {
        out.push_back(0xEE); // would show as colour if not skipped
    }
    for (int stored = 0; stored < fixture.height; ++stored)
    {
        const int row = (fixture.descriptor & 0x20) ? stored : fixture.height - 1 - stored;
        for (int x = 0; x < fixture.width; ++x)
        {
            const uint32_t p = fixture.pixels[size_t(row * fixture.width + x)];
            // Blue comes first and alpha last: 0x80102030 is stored as 30 20 10 80.
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
            if (fixture.depth == 32)
            {
                out.push_back(static_cast<uint8_t>(p >> 24));
            }
        }
    }
    return out;
}

// Returns null when the decoder refuses the bytes. Callers pass temporaries and read the image
// afterwards, so the picture must not depend on the byte buffer staying alive.
std::unique_ptr<Image> Decode(const std::vector<uint8_t>& bytes)
{
    Tern::MemoryByteSource source(bytes.data(), bytes.size());
    return std::unique_ptr<Image>(DecodeTGA(source));
}

// Relies on mBits being packed, with no padding between rows.
std::vector<uint32_t> PixelsOf(const Image& image)
{
    return std::vector<uint32_t>(image.mBits, image.mBits + size_t(image.mWidth) * size_t(image.mHeight));
}

// No byte value occurs twice, so swapped channels, rows or columns show up. The alphas include
// 0x00 and 0x01 over non-zero colours, which catches a decoder that alters colour or alpha when a
// pixel is nearly clear.
const std::vector<uint32_t> kSixPixels = {0x80102030u, 0xFF405060u, 0x00708090u,
                                          0x01A0B0C0u, 0xFED0E0F0u, 0x7F010203u};

TEST(TgaDecodeTest, UncompressedTrueColourLoadsRowsFromTheTop)
{
    struct Case
    {
        const char* name;
        TgaFixture fixture;
        std::vector<uint32_t> expected;
    };
    TgaFixture topFirst;
    topFirst.width = 3;
    topFirst.height = 2;
    topFirst.pixels = kSixPixels;

    TgaFixture bottomFirst = topFirst;
    bottomFirst.descriptor = 0x08;

    TgaFixture rgb = topFirst;
    rgb.depth = 24;
    // A 24-bit file carries no alpha, so each pixel must come back opaque: 0x00708090 becomes
    // 0xFF708090.
    std::vector<uint32_t> opaque;
    for (uint32_t p : kSixPixels)
    {
        opaque.push_back(p | 0xFF000000u);
    }

    TgaFixture withId = topFirst;
    withId.id = "made by a test";

    // The image type stays 2, so the map gives no colours, but its 9 bytes lie between header and
    // pixels and have to be stepped over.
    TgaFixture withMap = bottomFirst;
    withMap.colorMapType = 1;
    withMap.colorMapLength = 3;
    withMap.colorMapEntryBits = 24;

    const Case cases[] = {
        {"top-first 32-bit", topFirst, kSixPixels},
        {"bottom-first 32-bit", bottomFirst, kSixPixels},
        {"24-bit", rgb, opaque},
        {"ID field", withId, kSixPixels},
        {"unused colour map", withMap, kSixPixels},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<Image> image = Decode(WriteTga(c.fixture));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetWidth(), 3) << c.name;
        EXPECT_EQ(image->GetHeight(), 2) << c.name;
        EXPECT_EQ(PixelsOf(*image), c.expected) << c.name;
    }
}

TEST(TgaDecodeTest, UnsupportedOrDamagedFilesAreRefused)
{
    TgaFixture base;
    base.width = 3;
    base.height = 2;
    base.pixels = kSixPixels;

    struct Refused
    {
        const char* name;
        int imageType;
        int depth;
        int colorMapType;
    };
    const Refused refused[] = {
        {"run-length true colour", 10, 32, 0},
        {"colour-mapped", 1, 32, 1},
        {"grey", 3, 32, 0},
        {"16-bit", 2, 16, 0},
        {"8-bit", 2, 8, 0},
        {"no image", 0, 32, 0},
        {"unknown map type", 2, 32, 7},
    };
    for (const Refused& r : refused)
    {
        TgaFixture fixture = base;
        fixture.imageType = r.imageType;
        // The 16-bit and 8-bit cases are written with 32-bit pixels and get their depth patched in
        // below. They hold more data than they claim, so a lack of bytes cannot be what refuses
        // them.
        fixture.depth = r.depth == 16 || r.depth == 8 ? 32 : r.depth;
        std::vector<uint8_t> bytes = WriteTga(fixture);
        bytes[16] = static_cast<uint8_t>(r.depth);
        bytes[1] = static_cast<uint8_t>(r.colorMapType);
        EXPECT_EQ(Decode(bytes), nullptr) << r.name;
    }

    // A short header is no picture.
    std::vector<uint8_t> bytes = WriteTga(base);
    // One byte less than the 18-byte header.
    EXPECT_EQ(Decode(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17)), nullptr);

    // The largest header size is refused instead of allocated.
    std::vector<uint8_t> hugeBytes = WriteTga(TgaFixture());
    // 65535 x 65535 pixels of four bytes would need almost 16 GiB.
    hugeBytes[12] = hugeBytes[13] = hugeBytes[14] = hugeBytes[15] = 0xFF;
    EXPECT_EQ(Decode(hugeBytes), nullptr);

    // An empty picture is still a picture.
    TgaFixture empty;
    // Zero pixels need zero bytes, so the bare header is already a complete file.
    const std::unique_ptr<Image> none = Decode(WriteTga(empty));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetWidth(), 0);
}

TEST(TgaDecodeTest, PictureLargerThanItsBytesIsRefused)
{
    TgaFixture base;
    base.width = 3;
    base.height = 2;
    base.pixels = kSixPixels;
    const std::vector<uint8_t> whole = WriteTga(base);

    // 8192 x 8192 and 65535 x 1024 are within the pixel limit: only the
    // missing bytes can tell them from real pictures.
    std::vector<uint8_t> square(whole.begin(), whole.begin() + 18);
    square[13] = square[15] = 0x20;
    square[12] = square[14] = 0;
    std::vector<uint8_t> wide = square;
    wide[12] = wide[13] = 0xFF;
    wide[14] = 0;
    wide[15] = 0x04;
    std::vector<uint8_t> idTooLong = whole;
    // The whole file is 18 + 6 * 4 = 42 bytes, far less than the 255-byte ID claimed here.
    idTooLong[0] = 0xFF;
    std::vector<uint8_t> mapTooLong = whole;
    mapTooLong[1] = 1;
    // 65535 entries of 32 bits claim 262140 bytes of map.
    mapTooLong[5] = mapTooLong[6] = 0xFF;
    mapTooLong[7] = 32;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The mid-way cut keeps four whole pixels and half of the fifth.
    const Case cases[] = {
        {"header alone claiming 8192 x 8192", square},
        {"header alone claiming 65535 x 1024", wide},
        {"pixels cut off mid-way", std::vector<uint8_t>(whole.begin(), whole.begin() + 18 + 4 * 4 + 2)},
        {"last byte missing", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"ID field past the end", idTooLong},
        {"colour map past the end", mapTooLong},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Decode(c.bytes), nullptr) << c.name;
    }
    // Bytes beyond the picture are no harm.
    std::vector<uint8_t> trailing = whole;
    trailing.push_back(0x55);
    const std::unique_ptr<Image> image = Decode(trailing);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kSixPixels);
}

// Gives each test its own directory under the system's temporary one and removes it with its
// contents afterwards, so files of one test cannot be picked up as alpha pictures in another.
class TgaFileTest : public ::testing::Test
{
protected:
    std::filesystem::path mDir;

    void SetUp() override
    {
        mDir = std::filesystem::temp_directory_path() /
               ("krv_tga_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    void Write(const std::string& name, const TgaFixture& fixture)
    {
        const std::vector<uint8_t> bytes = WriteTga(fixture);
        FILE* file = fopen((mDir / name).string().c_str(), "wb");
        // A failed assertion here leaves only Write; the calling test carries on.
        ASSERT_NE(file, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }

    std::string PathOf(const std::string& name) { return (mDir / name).string(); }

    static TgaFixture Solid(int width, int height, uint32_t pixel)
    {
        TgaFixture fixture;
        fixture.width = width;
        fixture.height = height;
        fixture.pixels.assign(size_t(width) * size_t(height), pixel);
        return fixture;
    }
};

TEST_F(TgaFileTest, AlphaPictureGivesItsBlueChannelAsAlpha)
{
    Write("pic.tga", Solid(2, 2, 0xFF112233u));
    // Only blue holds 0xC4, while red and green are 0 and alpha is 0xFF, so a loader that read
    // another channel would give a different result.
    Write("_pic.tga", Solid(2, 2, 0xFF0000C4u));
    const std::unique_ptr<Image> image(LoadImageByName(PathOf("pic"), true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), std::vector<uint32_t>(4, 0xC4112233u));

    // Asked with the extension, in another case, the same.
    const std::unique_ptr<Image> upper(LoadImageByName(PathOf("pic.TGA"), true));
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->mBits[0], 0xC4112233u);

    // Without looking for alpha the main picture stands alone.
    const std::unique_ptr<Image> plain(LoadImageByName(PathOf("pic"), false));
    EXPECT_EQ(plain->mBits[0], 0xFF112233u);
}

TEST_F(TgaFileTest, AlphaPictureAloneMakesWhiteAndAMismatchIsIgnored)
{
    // There is no glow.tga, so the colour is filled in as white and the blue 0x40 becomes the
    // alpha.
    Write("_glow.tga", Solid(1, 2, 0xFF000040u));
    const std::unique_ptr<Image> glow(LoadImageByName(PathOf("glow"), true));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(PixelsOf(*glow), std::vector<uint32_t>(2, 0x40FFFFFFu));

    Write("odd.tga", Solid(2, 2, 0xFF010203u));
    // 3 x 3 does not fit the 2 x 2 picture. If its zero blue were applied, the pixel would read
    // 0x00010203.
    Write("odd_.tga", Solid(3, 3, 0xFF000000u));
    const std::unique_ptr<Image> odd(LoadImageByName(PathOf("odd"), true));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->mBits[0], 0xFF010203u);

    // A file cut short is no picture either.
    Write("cut.tga", Solid(4, 4, 0xFF010203u));
    // 18 + 64 - 1 = 81 bytes, one short of the last pixel's alpha.
    std::filesystem::resize_file(PathOf("cut.tga"), 18 + 4 * 4 * 4 - 1);
    EXPECT_EQ(LoadImageByName(PathOf("cut"), false), nullptr);

    // The content is a valid TGA, but under a .png name it must not load.
    Write("shot.png", Solid(2, 2, 0xFF010203u));
    EXPECT_EQ(LoadImageByName(PathOf("shot.png"), false), nullptr);
    EXPECT_EQ(LoadImageByName(PathOf("missing"), true), nullptr);
}

} // namespace
} // namespace ImageLib
