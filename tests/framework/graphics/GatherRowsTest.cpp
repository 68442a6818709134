// The nearest-neighbour row with its short form for opaque sources, against
// the one-pixel row.

#include "framework/graphics/GatherRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/framework/graphics/RowShapes.h"

namespace
{

using namespace Tern;
using namespace RowShapes;

// Pixels of which about seven in eight are opaque; the rest have any alpha.
std::vector<uint32_t> OftenOpaque(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels = RandomPixels(random, count);
    for (uint32_t& p : pixels)
    {
        p |= random() % 8 != 0 ? 0xFF000000u : 0u;
    }
    return pixels;
}

// For every row shape, sources and destinations opaque, often opaque or
// random, gathered by columns that repeat and jump.
TEST(GatherRowsTest, StretchOverRowMatchesTheOnePixelRowOnRandomRows)
{
    std::mt19937 random(2210);
    int alpha = 0;
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            for (int kind = 0; kind < 3; ++kind)
            {
                std::vector<uint32_t> source = kind == 2 ? RandomPixels(random, 72) : OftenOpaque(random, 72);
                std::vector<uint32_t> start = kind == 1 ? RandomPixels(random, 72) : OftenOpaque(random, 72);
                if (kind == 0)
                {
                    for (size_t i = 0; i < 72; ++i)
                    {
                        source[i] |= i % 16 < 12 ? 0xFF000000u : 0u;
                        start[i] |= 0xFF000000u;
                    }
                }
                source[size_t(sAlign)] = (source[size_t(sAlign)] & 0xFFFFFFu) | uint32_t(alpha++ % 256) << 24;
                std::vector<int> columns(static_cast<size_t>(length));
                int column = 0;
                for (int& c : columns)
                {
                    c = column;
                    column = (column + int(random() % 3)) % (72 - sAlign);
                }
                std::vector<uint32_t> wide = start;
                std::vector<uint32_t> one = start;
                std::vector<uint32_t> kept(72, 0xDEADBEEFu);
                StretchOverRow(wide.data() + dAlign, source.data() + sAlign, columns.data(), length,
                               kept.data() + sAlign);
                OverGatherRowScalar(one.data() + dAlign, source.data() + sAlign, columns.data(), length);
                ASSERT_EQ(one, wide) << "kind " << kind;
                // The next row, showing the same source row, from what was kept.
                wide = start;
                one = start;
                OverKeptRow(wide.data() + dAlign, kept.data() + sAlign, length);
                OverGatherRowScalar(one.data() + dAlign, source.data() + sAlign, columns.data(), length);
                ASSERT_EQ(one, wide) << "kind " << kind << " from the kept pixels";
            }
        });
}

// Every pair of opaque source and destination channel values, in each
// channel, under destinations of several alphas: the short form's "s, less
// one where d < s" and blue's "s less one unless 0" must be BlendOverPixel
// exactly.
TEST(GatherRowsTest, OpaqueSourcesMatchForEveryChannelPair)
{
    std::vector<int> columns(256);
    std::vector<uint32_t> source(256);
    for (uint32_t s = 0; s < 256; ++s)
    {
        columns[s] = int(s);
        source[s] = 0xFF000000u | (s << 16) | ((255 - s) << 8) | s;
    }
    std::vector<uint32_t> kept(256);
    for (const uint32_t destAlpha : {255u, 0u, 1u, 128u, 254u})
    {
        for (uint32_t d = 0; d < 256; ++d)
        {
            const uint32_t dest = destAlpha << 24 | (d << 16) | (d << 8) | (255 - d);
            std::vector<uint32_t> wide(256, dest);
            std::vector<uint32_t> one(256, dest);
            StretchOverRow(wide.data(), source.data(), columns.data(), 256, kept.data());
            OverGatherRowScalar(one.data(), source.data(), columns.data(), 256);
            ASSERT_EQ(one, wide) << "destination " << d << " of alpha " << destAlpha;
        }
    }
}

} // namespace
