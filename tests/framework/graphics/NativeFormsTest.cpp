// The one-pass native form of a picture against the memory image's own
// native pixels and run table: the wide steps, the one-pixel form and the
// image-level entry must all give the very same words and bytes.

#include "framework/graphics/NativeForms.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/DDImageDrawSource.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"

namespace
{

using namespace Tern;

struct LayoutCase
{
    const char* name;
    int bitCount;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    NativeLayout::Wide wide; // the rows the layout must get
};

const LayoutCase kLayouts[] = {
    {"888", 32, 0xFF0000u, 0xFF00u, 0xFFu, NativeLayout::Wide::Rgb888},
    {"565", 16, 0xF800u, 0x7E0u, 0x1Fu, NativeLayout::Wide::Narrow},
    {"555", 16, 0x7C00u, 0x3E0u, 0x1Fu, NativeLayout::Wide::Narrow},
    {"BGR 565", 16, 0x1Fu, 0x7E0u, 0xF800u, NativeLayout::Wide::Narrow},
    {"332", 8, 0xE0u, 0x1Cu, 0x3u, NativeLayout::Wide::Narrow},
    {"BGR 888", 32, 0xFFu, 0xFF00u, 0xFF0000u, NativeLayout::Wide::None},
    {"high 444", 32, 0xF000000u, 0xF00000u, 0xF0000u, NativeLayout::Wide::None},
    {"no blue", 16, 0xF800u, 0x7E0u, 0u, NativeLayout::Wide::Narrow},
    {"shared bits", 16, 0xFF00u, 0xFF0u, 0xFFu, NativeLayout::Wide::None},
};

// What the memory image makes of pixels for the display: its native words
// and its alpha run table.
struct Reference
{
    std::vector<uint32_t> native;
    std::vector<uint8_t> runs;
};

Reference ReferenceOf(const std::vector<uint32_t>& pixels, int width, int height,
                      const NativeDisplay& display)
{
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), width, height);
    const size_t count = size_t(width) * size_t(height);
    const uint32_t* native = image.GetNativeAlpha(&display);
    const uint8_t* runs = image.GetRLAlpha();
    return {std::vector<uint32_t>(native, native + count), std::vector<uint8_t>(runs, runs + count)};
}

// Every alpha with every channel value, each channel a different value.
std::vector<uint32_t> EveryAlphaAndValue()
{
    std::vector<uint32_t> pixels;
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
    {
        for (uint32_t v = 0; v < 256; ++v)
        {
            pixels.push_back(alpha << 24 | v << 16 | (255 - v) << 8 | ((v * 7 + 3) & 0xFF));
        }
    }
    return pixels;
}

// Runs of clear, opaque and between pixels of random lengths, some longer
// than a table byte holds and than a 64-pixel piece.
std::vector<uint32_t> RunnyPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels;
    while (pixels.size() < count)
    {
        const uint32_t kind = random() % 3;
        const size_t length = random() % 8 == 0 ? random() % 400 : 1 + random() % 9;
        for (size_t i = 0; i < length && pixels.size() < count; ++i)
        {
            const uint32_t alpha = kind == 0 ? 0u : (kind == 1 ? 255u : 1u + uint32_t(random() % 254));
            pixels.push_back(alpha << 24 | (uint32_t(random()) & 0xFFFFFFu));
        }
    }
    return pixels;
}

TEST(NativeFormsTest, LayoutsGetTheRowsTheyCanUse)
{
    for (const LayoutCase& c : kLayouts)
    {
        SCOPED_TRACE(c.name);
        NativeDisplay display;
        display.SetPixelFormat(c.bitCount, c.red, c.green, c.blue);
        const NativeLayout layout = NativeLayoutOf(display);
        EXPECT_TRUE(layout.regular);
        EXPECT_EQ(layout.wide, c.wide);
    }
    // Channels wider than a byte or with holes have no one-pass form.
    const uint32_t irregular[][3] = {{0x3FF00000u, 0xFFC00u, 0x3FFu}, {0xF00F00u, 0xF0u, 0xFu}};
    for (const auto& masks : irregular)
    {
        NativeDisplay display;
        display.SetPixelFormat(32, masks[0], masks[1], masks[2]);
        EXPECT_FALSE(NativeLayoutOf(display).regular);
    }
}

// Exhaustive over alpha and channel value: the wide rows and the one-pixel
// form against the memory image's native pixels, in every layout.
TEST(NativeFormsTest, EveryAlphaAndValueMatchesTheMemoryImage)
{
    const std::vector<uint32_t> pixels = EveryAlphaAndValue();
    for (const LayoutCase& c : kLayouts)
    {
        SCOPED_TRACE(c.name);
        NativeDisplay display;
        display.SetPixelFormat(c.bitCount, c.red, c.green, c.blue);
        const NativeLayout layout = NativeLayoutOf(display);
        const Reference reference = ReferenceOf(pixels, 256, 256, display);
        for (const bool wide : {true, false})
        {
            SCOPED_TRACE(wide ? "wide" : "one pixel at a time");
            std::vector<uint32_t> native(pixels.size());
            std::vector<uint8_t> runs(pixels.size());
            for (size_t row = 0; row < pixels.size(); row += 256)
            {
                NativeFormsRow(native.data() + row, runs.data() + row, runs.data() + runs.size(),
                               pixels.data() + row, 256, layout, wide);
            }
            ASSERT_EQ(native, reference.native);
            ASSERT_EQ(runs, reference.runs);
        }
    }
}

// Random rows of every length up to 67 and longer, from every alignment,
// several to a picture so a row's table steps cannot spoil its neighbours'
// or pass the table's end.
TEST(NativeFormsTest, RandomRowsMatchTheMemoryImage)
{
    std::mt19937 random(22);
    const int kHeight = 3;
    std::vector<int> widths;
    for (int width = 0; width <= 67; ++width)
    {
        widths.push_back(width);
    }
    for (int width : {127, 128, 255, 256, 257, 300, 700})
    {
        widths.push_back(width);
    }
    for (const LayoutCase& c : {kLayouts[0], kLayouts[1], kLayouts[5]})
    {
        NativeDisplay display;
        display.SetPixelFormat(c.bitCount, c.red, c.green, c.blue);
        const NativeLayout layout = NativeLayoutOf(display);
        for (const int width : widths)
        {
            for (int align = 0; align < 4; ++align)
            {
                SCOPED_TRACE(testing::Message() << c.name << " width " << width << " offset " << align);
                const size_t count = size_t(width) * kHeight;
                const std::vector<uint32_t> padded = RunnyPixels(random, count + size_t(align));
                const std::vector<uint32_t> pixels(padded.begin() + align, padded.end());
                const Reference reference = ReferenceOf(pixels, width, kHeight, display);
                std::vector<uint32_t> native(count);
                // Exactly the table's size: a step past its end is caught.
                std::vector<uint8_t> runs(count);
                for (size_t row = 0; row < count; row += size_t(width))
                {
                    NativeFormsRow(native.data() + row, runs.data() + row, runs.data() + count,
                                   padded.data() + align + row, width, layout);
                }
                ASSERT_EQ(native, reference.native);
                ASSERT_EQ(runs, reference.runs);
            }
        }
    }
}

// The entry the surface blits use: the forms it stores are the memory
// image's own, whichever way they are made, and a table made earlier is
// kept.
TEST(NativeFormsTest, StoredFormsAreTheMemoryImagesOwn)
{
    std::mt19937 random(7);
    const int width = 37;
    const int height = 11;
    const std::vector<uint32_t> pixels = RunnyPixels(random, size_t(width) * height);
    const size_t count = pixels.size();
    for (const LayoutCase& c : {kLayouts[0], kLayouts[1]})
    {
        SCOPED_TRACE(c.name);
        NativeDisplay display;
        display.SetPixelFormat(c.bitCount, c.red, c.green, c.blue);
        const Reference reference = ReferenceOf(pixels, width, height, display);

        MemoryImage fresh(nullptr);
        fresh.SetBits(pixels.data(), width, height);
        const uint8_t* runs = SurfaceDraw::NativeAlphaRunsOf(&fresh, &display);
        ASSERT_NE(runs, nullptr);
        ASSERT_EQ(runs, fresh.mRLAlphaData);
        EXPECT_EQ(std::vector<uint8_t>(runs, runs + count), reference.runs);
        ASSERT_NE(fresh.mNativeAlphaData, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(fresh.mNativeAlphaData, fresh.mNativeAlphaData + count),
                  reference.native);

        MemoryImage tableFirst(nullptr);
        tableFirst.SetBits(pixels.data(), width, height);
        const uint8_t* const earlier = tableFirst.GetRLAlpha();
        const uint32_t* native = SurfaceDraw::NativePixelsOf(&tableFirst, &display, true);
        EXPECT_EQ(tableFirst.mRLAlphaData, earlier);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(native, native + count), reference.native);
    }
}

// Pictures and layouts without a one-pass form still get the memory image's
// native pixels.
TEST(NativeFormsTest, OtherFormsFallBackToTheMemoryImage)
{
    std::mt19937 random(9);
    const std::vector<uint32_t> pixels = RunnyPixels(random, 40);
    NativeDisplay wide;
    wide.SetPixelFormat(32, 0x3FF00000u, 0xFFC00u, 0x3FFu);
    const Reference reference = ReferenceOf(pixels, 8, 5, wide);
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), 8, 5);
    const uint8_t* runs = SurfaceDraw::NativeAlphaRunsOf(&image, &wide);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 40), reference.runs);
    EXPECT_EQ(std::vector<uint32_t>(image.mNativeAlphaData, image.mNativeAlphaData + 40), reference.native);

    NativeDisplay display;
    display.SetPixelFormat(32, 0xFF0000u, 0xFF00u, 0xFFu);
    MemoryImage palettised(nullptr);
    palettised.SetBits(pixels.data(), 8, 5);
    ASSERT_TRUE(palettised.Palletize());
    const uint32_t* native = SurfaceDraw::NativePixelsOf(&palettised, &display, true);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native, palettised.mNativeAlphaData);
    EXPECT_EQ(SurfaceDraw::NativePixelsOf(&palettised, nullptr), native) << "made once, then kept";
    MemoryImage empty(nullptr);
    EXPECT_EQ(SurfaceDraw::NativePixelsOf(&empty, nullptr), nullptr);
}

} // namespace
