/*
 * Exercises the data a MemoryImage derives from its pixels: alpha and additive run tables, native
 * pixels and the palette form. Tests set pixels, ask for a derived form and compare its contents,
 * or look at the image's members to see which buffers exist. Two rules run through them: a change
 * to the pixels drops derived data, and GetBits can bring the plain pixels back after they were
 * palettised or discarded. Copies must end up with buffers of their own.
 */
#include <gtest/gtest.h>
#include <vector>

#include "tests/framework/graphics/FakeImageServices.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace Tern
{
namespace
{

std::vector<uint8_t> RunsOf(uint8_t* table, size_t count)
{
    return std::vector<uint8_t>(table, table + count);
}

TEST(MemoryImageRunTest, RLAlphaCountsEachClassRunWithinItsRow)
{
    FakeImageServices services;
    struct Case
    {
        std::vector<uint32_t> alphas;
        int width;
        std::vector<uint8_t> runs;
    };
    // Alpha falls into three classes: 0, 255 and anything between. An entry counts the pixels left
    // in its run, itself included, so three opaque pixels give 3, 2, 1, while 128, 129, 254 and 1
    // form a single run of four.
    const Case cases[] = {
        {{0, 0, 255, 255, 255, 128}, 6, {2, 1, 3, 2, 1, 1}},
        // Runs end with their row.
        {{255, 255, 255, 255}, 2, {2, 1, 2, 1}},
        {{0, 128, 129}, 1, {1, 1, 1}},
        {{128, 129, 254, 1}, 4, {4, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> pixels;
        for (uint32_t a : c.alphas)
        {
            pixels.push_back((a << 24) | 0x123456u);
        }
        MemoryImage image(&services);
        image.SetBits(pixels.data(), c.width, static_cast<int>(pixels.size()) / c.width);
        EXPECT_EQ(RunsOf(image.GetRLAlpha(), pixels.size()), c.runs);
    }

    MemoryImage wide(&services);
    FillImage(wide, 300, 1, 0xFFFFFFFFu);
    const std::vector<uint8_t> runs = RunsOf(wide.GetRLAlpha(), 300);
    // An entry is one byte, so counts stop at 255: entry 45 has exactly 300 - 45 = 255 pixels
    // left, earlier ones have more, and entry 46 has 254.
    for (int i = 0; i < 46; ++i)
    {
        ASSERT_EQ(runs[i], 255) << i;
    }
    for (int i = 46; i < 300; ++i)
    {
        ASSERT_EQ(runs[i], 300 - i) << i;
    }
}

TEST(MemoryImageRunTest, RLAdditiveJudgesBlacknessInTheDisplayFormat)
{
    // Red 1 vanishes in 5 bits but not in 8; a transparent colour is black
    // once premultiplied.
    const std::vector<uint32_t> pixels = {0xFF010000u, 0xFF010000u, 0x00FFFFFFu, 0xFFFFFFFFu};
    struct Case
    {
        FakeImageServices::Format format;
        std::vector<uint8_t> runs;
    };
    // In 565 the first three pixels count as black, giving 3, 2, 1. In 888 red 1 is still visible,
    // so the two red pixels form a run of their own, followed by a black run of one.
    const Case cases[] = {
        {FakeImageServices::Format565, {3, 2, 1, 1}},
        {FakeImageServices::Format888, {2, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        FakeImageServices services(c.format);
        MemoryImage image(&services);
        image.SetBits(pixels.data(), 4, 1);
        EXPECT_EQ(RunsOf(image.GetRLAdditive(services.GetNativeDisplay()), 4), c.runs) << c.format;
    }
}

TEST(MemoryImageRunTest, AnyChangeDropsTheDerivedCaches)
{
    FakeImageServices services;
    MemoryImage image(&services);
    FillImage(image, 2, 2, 0xFFFFFFFFu);
    // Both tables are built first, or the null checks on them below would prove nothing.
    image.GetRLAlpha();
    image.GetRLAdditive(services.GetNativeDisplay());
    const int before = image.mChangeCount;
    image.FillRect(Rect(0, 0, 1, 1), Color(0, 0, 0, 0), DrawMode::Normal);
    EXPECT_EQ(image.mChangeCount, before + 1);
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    EXPECT_EQ(image.mRLAlphaData, nullptr);
    EXPECT_EQ(image.mRLAdditiveData, nullptr);
    EXPECT_TRUE(image.mScanNeeded);
}

std::vector<uint32_t> DistinctColors(int count)
{
    std::vector<uint32_t> pixels;
    for (int i = 0; i < count; ++i)
    {
        // Shuffled order, each colour twice, so the sorted search is used.
        pixels.push_back(0xFF000000u | uint32_t((i * 7919) % 65521));
    }
    for (int i = count - 1; i >= 0; --i)
    {
        pixels.push_back(pixels[size_t(i)]);
    }
    return pixels;
}

TEST(MemoryImagePaletteTest, ExactlyTwoHundredFiftySixColoursPalettise)
{
    FakeImageServices services;
    for (int count : {1, 2, 255, 256})
    {
        const std::vector<uint32_t> pixels = DistinctColors(count);
        MemoryImage image(&services);
        // The first row holds the colours in order, the second the same ones reversed.
        image.SetBits(pixels.data(), count, 2);
        ASSERT_TRUE(image.Palletize()) << count;
        EXPECT_TRUE(image.mPalletizeRequested);
        EXPECT_EQ(image.mBits, nullptr);
        ASSERT_NE(image.mColorTable, nullptr);
        // Colours in order of first appearance.
        EXPECT_EQ(image.mColorTable[0], pixels[0]);
        EXPECT_EQ(image.mColorTable[count - 1], pixels[size_t(count - 1)]);

        // GetBits gives the same picture back and the palette is gone.
        const uint32_t* bits = image.GetBits();
        EXPECT_EQ(std::vector<uint32_t>(bits, bits + pixels.size()), pixels);
        EXPECT_EQ(image.mColorTable, nullptr);
        EXPECT_EQ(image.mColorIndices, nullptr);
        EXPECT_TRUE(SentinelIntact(image));
    }

    const std::vector<uint32_t> tooMany = DistinctColors(257);
    MemoryImage image(&services);
    image.SetBits(tooMany.data(), 257, 2);
    // Set by hand to show that a failed attempt clears the request and leaves the pixels in place.
    image.mPalletizeRequested = true;
    EXPECT_FALSE(image.Palletize());
    EXPECT_FALSE(image.mPalletizeRequested);
    EXPECT_EQ(image.mColorTable, nullptr);
    ASSERT_NE(image.mBits, nullptr);
    EXPECT_EQ(PixelAt(image, 256, 0), tooMany[256]);
}

TEST(MemoryImagePaletteTest, UnusedEntriesDoNotFoolTheAlphaScan)
{
    FakeImageServices services;
    MemoryImage image(&services);
    const uint32_t pixels[] = {0xFF102030u, 0xFF405060u, 0xFF102030u};
    image.SetBits(pixels, 3, 1);
    ASSERT_TRUE(image.Palletize());
    // Unused slots repeat the first colour; zeros there would read as transparent in a scan of the
    // whole table.
    for (int i = 2; i < 256; ++i)
    {
        ASSERT_EQ(image.mColorTable[i], pixels[0]) << i;
    }
    image.mScanNeeded = true;
    image.ScanAlpha();
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);

    // The caches work from the palette form as well.
    EXPECT_EQ(RunsOf(image.GetRLAlpha(), 3), (std::vector<uint8_t>{3, 2, 1}));
    const uint32_t* native = image.GetNativeAlpha(services.GetNativeDisplay());
    // Index 1 fits either layout: it is the second pixel and also the second palette entry.
    EXPECT_EQ(native[1], 0xFF405060u);
}

TEST(MemoryImagePaletteTest, LoadOptionsPalettiseThenDiscard)
{
    FakeImageServices services;
    MemoryImage image(&services);
    FillImage(image, 2, 2, 0xFF808080u);
    image.mPalletizeRequested = true;
    image.mDiscardRequested = true;
    EXPECT_FALSE(image.ApplyLoadOptions());
    // The palette form stays: the 256-word native form needs its indices.
    EXPECT_NE(image.mColorIndices, nullptr);
    EXPECT_NE(image.mNativeAlphaData, nullptr);
    EXPECT_EQ(image.mBits, nullptr);
    // mBits is gone by now, so this read has to get the pixels back from what was kept.
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFF808080u);
}

TEST(MemoryImageCopyTest, CopiesOwnTheirBuffers)
{
    FakeImageServices services;
    MemoryImage source(&services);
    FillImage(source, 3, 3, 0xFF00FF00u);
    // Built before the copy so that there is a run table to duplicate.
    source.GetRLAlpha();
    MemoryImage copy(source);
    EXPECT_NE(copy.mBits, source.mBits);
    EXPECT_NE(copy.mRLAlphaData, nullptr);
    EXPECT_NE(copy.mRLAlphaData, source.mRLAlphaData);
    // Repainting the copy must not reach the source, whose pixel is still green below.
    copy.FillRect(Rect(0, 0, 3, 3), Color(255, 0, 0), DrawMode::Normal);
    EXPECT_EQ(PixelAt(source, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(copy, 1, 1), 0xFFFF0000u);
    EXPECT_TRUE(SentinelIntact(copy));

    // A discarded source is read for the copy and stays discarded.
    source.DiscardBits();
    ASSERT_EQ(source.mBits, nullptr);
    MemoryImage fromDiscarded(source);
    EXPECT_EQ(source.mBits, nullptr);
    EXPECT_EQ(PixelAt(fromDiscarded, 2, 2), 0xFF00FF00u);

    // So is a palettised one, with its palette.
    MemoryImage paletted(&services);
    FillImage(paletted, 2, 1, 0xFF0000FFu);
    ASSERT_TRUE(paletted.Palletize());
    MemoryImage fromPaletted(paletted);
    ASSERT_NE(fromPaletted.mColorTable, nullptr);
    // Each image needs its own table, or changing or destroying one would pull it from under the
    // other.
    EXPECT_NE(fromPaletted.mColorTable, paletted.mColorTable);
    EXPECT_EQ(PixelAt(fromPaletted, 1, 0), 0xFF0000FFu);
}

} // namespace
} // namespace Tern
