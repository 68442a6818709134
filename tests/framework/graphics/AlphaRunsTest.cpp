// The whole-picture passes of a memory image (alpha scan, run table,
// alpha-scaled terms) and the rows that use them, against their one-pixel
// forms; and the blits that take those paths, against the pixel arithmetic.

#include "framework/graphics/AlphaRuns.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/ImageServices.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/RowShapes.h"

namespace
{

using namespace Tern;
using namespace RowShapes;

// Pixels whose alphas come in stretches of 0, 255 and between, of random
// lengths up to maxStretch, so runs start and end at every offset.
std::vector<uint32_t> StretchyPixels(std::mt19937& random, size_t count, int maxStretch)
{
    std::vector<uint32_t> pixels = RandomPixels(random, count);
    size_t i = 0;
    while (i < count)
    {
        const uint32_t kind = random() % 3;
        const size_t length = 1 + random() % uint32_t(maxStretch);
        for (size_t k = i; k < i + length && k < count; ++k)
        {
            const uint32_t between = 1 + random() % 254;
            const uint32_t alpha = kind == 0 ? 0u : (kind == 1 ? 255u : between);
            pixels[k] = alpha << 24 | (pixels[k] & 0xFFFFFFu);
        }
        i += length;
    }
    return pixels;
}

TEST(AlphaRunsTest, RowPassesMatchTheOnePixelFormsOnRandomRows)
{
    std::mt19937 random(2201);
    int alpha = 0;
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            std::vector<uint32_t> source = StretchyPixels(random, 72, 9);
            // Every alpha turns up at the start of a row as well as at random.
            source[size_t(sAlign)] = (source[size_t(sAlign)] & 0xFFFFFFu) | uint32_t(alpha++ % 256) << 24;
            const uint32_t* const s = source.data() + sAlign;

            AlphaFound wideFound;
            AlphaFound oneFound;
            ScanAlphaPixels(s, size_t(length), wideFound);
            ScanAlphaScalar(s, size_t(length), oneFound);
            EXPECT_EQ(oneFound.trans, wideFound.trans);
            EXPECT_EQ(oneFound.partial, wideFound.partial);

            std::vector<uint8_t> wideRuns(72, 0xEE);
            std::vector<uint8_t> oneRuns = wideRuns;
            AlphaRunRow(wideRuns.data() + dAlign, s, length);
            RunLengthRowScalar(oneRuns.data() + dAlign, length, [&](int x) { return AlphaClass(s[x]); });
            ASSERT_EQ(oneRuns, wideRuns);

            std::vector<uint32_t> wide = RandomPixels(random, 72);
            std::vector<uint32_t> one = wide;
            AlphaScaledRow(wide.data() + dAlign, s, size_t(length));
            AlphaScaledRowScalar(one.data() + dAlign, s, size_t(length));
            ASSERT_EQ(one, wide) << "alpha-scaled";

            // Terms have alpha 0, as the picture's alpha-scaled copy holds them.
            std::vector<uint32_t> terms(72);
            AlphaScaledRowScalar(terms.data() + sAlign, s, size_t(length));
            AddScaledRow(wide.data() + dAlign, terms.data() + sAlign, length);
            AddScaledRowScalar(one.data() + dAlign, terms.data() + sAlign, length);
            ASSERT_EQ(one, wide) << "added";

            OverOpaqueRow(wide.data() + dAlign, s, length);
            for (int i = 0; i < length; ++i)
            {
                one[size_t(dAlign + i)] = BlendOverOpaque(one[size_t(dAlign + i)], s[i]);
            }
            ASSERT_EQ(one, wide) << "over";
        });
}

// Runs longer than a table byte holds, and scans that stop early once both
// kinds of alpha are found, over whole long rows.
TEST(AlphaRunsTest, LongRowsMatchTheOnePixelForms)
{
    std::mt19937 random(2202);
    for (const int maxStretch : {3, 300, 2000})
    {
        SCOPED_TRACE(testing::Message() << "stretches up to " << maxStretch);
        for (int round = 0; round < 20; ++round)
        {
            const int width = 1 + int(random() % 5000);
            const std::vector<uint32_t> row = StretchyPixels(random, size_t(width), maxStretch);
            std::vector<uint8_t> wide(static_cast<size_t>(width));
            std::vector<uint8_t> one(static_cast<size_t>(width));
            AlphaRunRow(wide.data(), row.data(), width);
            RunLengthRowScalar(one.data(), width, [&](int x) { return AlphaClass(row[size_t(x)]); });
            ASSERT_EQ(one, wide) << "width " << width;

            AlphaFound wideFound;
            AlphaFound oneFound;
            ScanAlphaPixels(row.data(), row.size(), wideFound);
            ScanAlphaScalar(row.data(), row.size(), oneFound);
            ASSERT_EQ(oneFound.trans, wideFound.trans);
            ASSERT_EQ(oneFound.partial, wideFound.partial);
        }
    }
}

// The alpha-scaled term replaces the additive arithmetic for every alpha and
// channel value: added to any destination it gives AddPixelT's pixel.
TEST(AlphaRunsTest, AlphaScaledAddMatchesTheAdditivePixelForEveryAlphaAndValue)
{
    std::vector<uint32_t> source(256 * 256);
    for (uint32_t a = 0; a < 256; ++a)
    {
        for (uint32_t c = 0; c < 256; ++c)
        {
            source[a * 256 + c] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
        }
    }
    std::vector<uint32_t> terms(source.size());
    AlphaScaledRow(terms.data(), source.data(), source.size());
    const uint32_t scale[3] = {0, 0, 0};
    for (const uint32_t destination : {0xFF000000u, 0x00000000u, 0x80FFFFFFu, 0xFF7F3FC0u})
    {
        std::vector<uint32_t> added(source.size(), destination);
        AddScaledRow(added.data(), terms.data(), int(terms.size()));
        for (size_t i = 0; i < source.size(); ++i)
        {
            const uint32_t expected =
                AddPixelT<true, true>(destination, source[i], scale, ImageServices::DefaultSaturationTable());
            ASSERT_EQ(expected, added[i]) << std::hex << "source " << source[i] << " onto " << destination;
        }
    }
}

TEST(AlphaRunsTest, NonZeroSpanCoversEveryNonZeroWord)
{
    struct Case
    {
        std::vector<uint32_t> row;
        int begin;
        int end;
    };
    const Case cases[] = {
        {{}, 0, 0}, {{0, 0, 0}, 0, 0}, {{5}, 0, 1}, {{0, 7, 0, 0, 9, 0}, 1, 5}, {{1, 0, 0, 2}, 0, 4},
    };
    for (const Case& c : cases)
    {
        const RowSpan span = NonZeroSpan(c.row.data(), int(c.row.size()));
        EXPECT_EQ(c.begin, span.begin);
        EXPECT_EQ(c.end, span.end);
    }
}

// ---- The blits and the image's caches ----

std::vector<uint32_t> OpaqueBackground(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels = RandomPixels(random, count);
    for (uint32_t& p : pixels)
    {
        p |= 0xFF000000u;
    }
    return pixels;
}

std::vector<uint32_t> Bits(MemoryImage& image)
{
    const uint32_t* const bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
}

// A white additive blit of part of a picture (clipped on every side, so the
// rows' spans of non-zero terms are cut), then again after the picture
// changed: each adds AddPixelT of the picture as it is at the time.
TEST(AlphaRunsTest, WhiteAdditiveBlitsAddThePictureAsItIsNow)
{
    std::mt19937 random(2203);
    const int width = 70;
    const int height = 9;
    const int destWidth = 64;
    const int destHeight = 8;
    MemoryImage sprite(nullptr);
    std::vector<uint32_t> pixels = StretchyPixels(random, size_t(width) * height, 12);
    sprite.SetBits(pixels.data(), width, height);
    const std::vector<uint32_t> background = RandomPixels(random, size_t(destWidth) * destHeight);
    MemoryImage dest(nullptr);
    const uint32_t scale[3] = {0, 0, 0};
    const Rect area(3, 1, 66, 7);
    const int atX = -2;
    const int atY = 2;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (round == 1)
        {
            // Changed in place: the image is told.
            uint32_t* const bits = sprite.GetBits();
            for (int i = 0; i < width * height; i += 3)
            {
                bits[i] ^= 0x00FFFFFFu;
                pixels[size_t(i)] = bits[i];
            }
            sprite.MarkBitsChanged();
        }
        else if (round == 2)
        {
            pixels = StretchyPixels(random, size_t(width) * height, 5);
            sprite.SetBits(pixels.data(), width, height);
        }
        dest.SetBits(background.data(), destWidth, destHeight);
        dest.Blit(&sprite, atX, atY, area, Color::White, DrawMode::Additive);
        ASSERT_TRUE(sprite.mHasAlpha);

        std::vector<uint32_t> expected = background;
        for (int y = 0; y < area.mHeight; ++y)
        {
            for (int x = 0; x < area.mWidth; ++x)
            {
                const int dx = atX + x;
                const int dy = atY + y;
                if (dx < 0 || dy < 0 || dx >= destWidth || dy >= destHeight)
                {
                    continue;
                }
                uint32_t& d = expected[size_t(dy) * destWidth + size_t(dx)];
                d = AddPixelT<true, true>(d, pixels[size_t(area.mY + y) * width + size_t(area.mX + x)], scale,
                                          ImageServices::DefaultSaturationTable());
            }
        }
        ASSERT_EQ(expected, Bits(dest));
    }
}

// A white additive fast stretch to three times the width and twice the
// height adds AddPixelT of the pixel each destination pixel shows.
TEST(AlphaRunsTest, WhiteAdditiveStretchesAddEachShownPixel)
{
    std::mt19937 random(2206);
    const int width = 23;
    const int height = 4;
    const std::vector<uint32_t> pixels = StretchyPixels(random, size_t(width) * height, 6);
    MemoryImage sprite(nullptr);
    sprite.SetBits(pixels.data(), width, height);
    const int destWidth = 3 * width + 5;
    const int destHeight = 2 * height + 1;
    const std::vector<uint32_t> background = RandomPixels(random, size_t(destWidth) * destHeight);
    MemoryImage dest(nullptr);
    dest.SetBits(background.data(), destWidth, destHeight);
    dest.BlitStretched(&sprite, Rect(1, 1, 3 * width, 2 * height), Rect(0, 0, width, height),
                       Rect(0, 0, destWidth, destHeight), Color::White, DrawMode::Additive, true);
    ASSERT_TRUE(sprite.mHasAlpha);
    const uint32_t scale[3] = {0, 0, 0};
    std::vector<uint32_t> expected = background;
    for (int y = 0; y < 2 * height; ++y)
    {
        for (int x = 0; x < 3 * width; ++x)
        {
            uint32_t& d = expected[size_t(y + 1) * destWidth + size_t(x + 1)];
            d = AddPixelT<true, true>(d, pixels[size_t(y / 2) * width + size_t(x / 3)], scale,
                                      ImageServices::DefaultSaturationTable());
        }
    }
    ASSERT_EQ(expected, Bits(dest));
}

// The run table over whole pictures, from the 8888 pixels and from the
// palette, against the one-pixel build.
TEST(AlphaRunsTest, RunTablesMatchTheOnePixelBuild)
{
    std::mt19937 random(2204);
    for (const bool palettised : {false, true})
    {
        SCOPED_TRACE(palettised ? "palettised" : "8888");
        const int width = 300;
        const int height = 4;
        std::vector<uint32_t> pixels = StretchyPixels(random, size_t(width) * height, 280);
        for (uint32_t& p : pixels)
        {
            p &= palettised ? 0xFFC0C0C0u : 0xFFFFFFFFu;
        }
        MemoryImage image(nullptr);
        image.SetBits(pixels.data(), width, height);
        if (palettised)
        {
            ASSERT_TRUE(image.Palletize());
        }
        const uint8_t* const runs = image.GetRLAlpha();
        ASSERT_NE(nullptr, runs);
        for (int y = 0; y < height; ++y)
        {
            const uint32_t* const row = pixels.data() + size_t(y) * width;
            std::vector<uint8_t> expected(static_cast<size_t>(width));
            RunLengthRowScalar(expected.data(), width, [&](int x) { return AlphaClass(row[x]); });
            ASSERT_EQ(expected, std::vector<uint8_t>(runs + size_t(y) * width, runs + size_t(y + 1) * width))
                << "row " << y;
        }
    }
}

// Opaque pictures are copied row by row only when a scan found them opaque:
// flags forced to opaque over a picture with alpha keep the blending runs.
TEST(AlphaRunsTest, OnlyScannedOpaquePicturesAreCopiedWhole)
{
    std::mt19937 random(2205);
    const int width = 20;
    std::vector<uint32_t> pixels = OpaqueBackground(random, size_t(width) * 2);
    pixels[7] = 0x80123456u;
    pixels[30] = 0x00FFFFFFu;
    const std::vector<uint32_t> background = OpaqueBackground(random, size_t(width) * 2);
    for (const bool forced : {false, true})
    {
        SCOPED_TRACE(forced ? "forced opaque" : "scanned");
        MemoryImage sprite(nullptr);
        sprite.SetBits(pixels.data(), width, 2);
        if (forced)
        {
            sprite.SetForcedAlphaFlags(false, false);
        }
        EXPECT_FALSE(sprite.IsScannedOpaque());
        MemoryImage dest(nullptr);
        dest.SetBits(background.data(), width, 2);
        dest.Blit(&sprite, 0, 0, Rect(0, 0, width, 2), Color::White, DrawMode::Normal);
        std::vector<uint32_t> expected = background;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const uint32_t s = pixels[i];
            expected[i] =
                (s >> 24) == 255 ? s : ((s >> 24) == 0 ? expected[i] : BlendOverOpaque(expected[i], s));
        }
        ASSERT_EQ(expected, Bits(dest));
    }
    MemoryImage opaque(nullptr);
    opaque.SetBits(background.data(), width, 2);
    EXPECT_TRUE(opaque.IsScannedOpaque());
}

} // namespace
