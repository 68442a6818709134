// The native form of a row of pixels, several pixels per step, against the
// one-pixel formula for every layout a display may have.

#include "framework/graphics/NativeForm.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/framework/graphics/RowShapes.h"

namespace
{

using namespace Tern;
using namespace RowShapes;

struct Layout
{
    const char* name;
    NativePlace places[3]; // red, green, blue
};

const Layout kLayouts[] = {
    {"888", {{0xFF0000u, 8, 16}, {0xFF00u, 8, 8}, {0xFFu, 8, 0}}},
    {"BGR 888", {{0xFFu, 8, 0}, {0xFF00u, 8, 8}, {0xFF0000u, 8, 16}}},
    {"565", {{0xF800u, 5, 11}, {0x7E0u, 6, 5}, {0x1Fu, 5, 0}}},
    {"555", {{0x7C00u, 5, 10}, {0x3E0u, 5, 5}, {0x1Fu, 5, 0}}},
    {"444 high", {{0xF0000000u, 4, 28}, {0xF000000u, 4, 24}, {0xF00000u, 4, 20}}},
    {"one bit", {{0x4u, 1, 2}, {0x2u, 1, 1}, {0x1u, 1, 0}}},
    // Masks that are not their bits at their shift take the one-pixel way.
    {"odd masks", {{0xFF00F0u, 8, 16}, {0xFFFF00u, 12, 8}, {0x3u, 0, -2}}},
};

void FormulaRow(uint32_t* out, const uint32_t* pixels, size_t count, const NativePlace places[3])
{
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = NativePixel(pixels[i], places);
    }
}

// Every channel value under every alpha, in each channel at once.
TEST(NativeFormTest, NativeRowMatchesTheFormulaForEveryValueAndAlpha)
{
    std::vector<uint32_t> pixels(256 * 256);
    for (uint32_t a = 0; a < 256; ++a)
    {
        for (uint32_t c = 0; c < 256; ++c)
        {
            pixels[a * 256 + c] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
        }
    }
    for (const Layout& layout : kLayouts)
    {
        std::vector<uint32_t> wide(pixels.size());
        std::vector<uint32_t> one(pixels.size());
        NativeRow(wide.data(), pixels.data(), pixels.size(), layout.places);
        FormulaRow(one.data(), pixels.data(), pixels.size(), layout.places);
        ASSERT_EQ(one, wide) << layout.name;
    }
}

TEST(NativeFormTest, NativeRowMatchesTheFormulaOnRandomRows)
{
    std::mt19937 random(2220);
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            const std::vector<uint32_t> pixels = RandomPixels(random, 72);
            for (const Layout& layout : kLayouts)
            {
                std::vector<uint32_t> wide(72, 0xDEADBEEFu);
                std::vector<uint32_t> one = wide;
                NativeRow(wide.data() + dAlign, pixels.data() + sAlign, size_t(length), layout.places);
                FormulaRow(one.data() + dAlign, pixels.data() + sAlign, size_t(length), layout.places);
                ASSERT_EQ(one, wide) << layout.name;
            }
        });
}

} // namespace
