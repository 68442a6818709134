/*
 * Checks the table of triangle fill functions from three sides: how flags and pixel format form an
 * index, which indices share a function, and whether DispatchTriangle ends up at the function its
 * flags name. TriMemberIndex reduces an index to the member that serves it, and member 0x00 is the
 * one that draws nothing. The last test draws the same triangle directly and through dispatch for
 * every index and compares the buffers.
 */
#include "framework/rasteriser/DispatchTriangle.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

#include "tests/framework/rasteriser/TriTestUtil.h"

using namespace Tern;

namespace
{

TEST(TriVariantIndex, BitsAndFormats)
{
    struct Case
    {
        bool textured, alpha, vertex, global;
        int format;
        bool bilinear;
        int expected;
    };
    // The format sits in bits 5 and 6: 8888 is 0, 888 is 0x20, 565 is 0x40 and 555 is 0x60.
    // Texture adds 0x10, vertex colours 0x04 and global colour 0x02, while alpha and bilinear
    // together add 0x09. So 0x39 is 0x20 + 0x10 + 0x09.
    const Case cases[] = {
        {false, false, false, false, PixelFormat_8888, false, 0x00},
        {true, false, false, false, PixelFormat_8888, false, 0x10},
        {true, true, true, true, PixelFormat_8888, true, 0x1F},
        {true, true, false, false, PixelFormat_888, true, 0x39},
        {false, false, true, true, PixelFormat_565, false, 0x46},
        {true, false, true, false, PixelFormat_555, false, 0x74},
        {true, false, false, true, 0x1234, false, 0x12}, // unknown codes draw as 8888
        {true, false, false, false, 0, false, 0x10},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TriVariantIndex(c.textured, c.alpha, c.vertex, c.global, c.format, c.bilinear), c.expected)
            << c.expected;
    }
}

TEST(TriMemberTable, SeventyTwoMembersAndTheEmptyOne)
{
    // Groups the member indices by the function that serves them, so sharing shows as fewer keys
    // than table entries.
    std::map<FillTriangleFunc, std::set<int>> members;
    for (int index = 0; index < kTriVariantCount; ++index)
    {
        ASSERT_NE(GetFillTriangle(index), nullptr) << index;
        members[GetFillTriangle(index)].insert(TriMemberIndex(index));
    }
    // Every distinct function serves exactly one member index.
    EXPECT_EQ(members.size(), 73u);
    int served = 0;
    for (const auto& entry : members)
    {
        EXPECT_EQ(entry.second.size(), 1u);
        // Counts the functions other than the empty one: 73 distinct, 72 that draw.
        served += entry.second.count(0x00) ? 0 : 1;
    }
    EXPECT_EQ(served, 72);
    // Shared entries, as the table lays them out.
    EXPECT_EQ(GetFillTriangle(0x0D), GetFillTriangle(0x04));
    // Without a texture the 0x09 bits make no difference, so 0x6F falls back to 0x66. With neither
    // texture nor vertex colours nothing is drawn, whatever the format, which is why 0x2B and 0x42
    // lead to the empty entry.
    EXPECT_EQ(GetFillTriangle(0x6F), GetFillTriangle(0x66));
    EXPECT_EQ(GetFillTriangle(0x2B), GetFillTriangle(0x00));
    EXPECT_EQ(GetFillTriangle(0x42), GetFillTriangle(0x00));
    EXPECT_NE(GetFillTriangle(0x11), GetFillTriangle(0x19));
}

// Dispatch decodes the flags into the entry that the index names: for every
// entry, drawing through DispatchTriangle matches calling the entry.
TEST(TriMemberTable, DispatchReachesEveryEntry)
{
    for (int index = 0; index < kTriVariantCount; ++index)
    {
        const int bytes = TriTest::BytesPerPixel(index);
        std::vector<uint32_t> texels(16);
        for (uint32_t i = 0; i < 16; ++i)
        {
            // Alpha climbs from 0x00 to 0xFF in steps of 0x11, and the low bits of blue number the
            // texel: texel 5 is 0x55C08045.
            texels[i] = (i * 0x11u) << 24 | 0x00C08040u | i;
        }
        const TriTexture texture = {texels.data(), 4, 16};
        const TriColor color = {200, 250, 128, 64};
        const FixedTriVertex corners[3] = {
            {0x8000, 0x4000, 0xFF0000, 0x800000, 0x400000, 0xFF0000, 0, 0},
            {0xA0000, 0x18000, 0x400000, 0xFF0000, 0x100000, 0x200000, 0x40000, 0},
            {0x20000, 0x9C000, 0xC00000, 0x000000, 0xFF0000, 0x800000, 0x10000, 0x40000}};
        const TriClip clip = {0, 0, 12, 12};
        std::vector<uint32_t> viaTable(12 * 12, 0x80808080u);
        // Copied before the first draw, so both runs start from the same grey.
        std::vector<uint32_t> viaDispatch = viaTable;
        GetFillTriangle(index)(corners, viaTable.data(), 12 * bytes, &texture, &color, &clip);
        // Ordered by the index's two format bits, to turn them back into a format code.
        const int formats[4] = {PixelFormat_8888, PixelFormat_888, PixelFormat_565, PixelFormat_555};
        DispatchTriangle((index & TriVariant_Textured) != 0, (index & TriVariant_Alpha) != 0,
                         (index & TriVariant_VertexColors) != 0, (index & TriVariant_GlobalColor) != 0,
                         corners, viaDispatch.data(), 12 * bytes, &texture, &color, formats[(index >> 5) & 3],
                         (index & TriVariant_Bilinear) != 0, &clip);
        EXPECT_EQ(viaDispatch, viaTable) << index;
        // Two untouched buffers would also be equal, so each drawing member must change the buffer
        // and the empty one must leave it alone.
        const bool drawsSomething = TriMemberIndex(index) != 0x00;
        EXPECT_EQ(viaTable != std::vector<uint32_t>(12 * 12, 0x80808080u), drawsSomething) << index;
    }
}

} // namespace
