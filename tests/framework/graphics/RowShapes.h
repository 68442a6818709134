#pragma once
// What the tests of pixel rows share: random pixels, every shape of row
// (alignment of either end, lengths up to 67) and surface channel layouts.

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/PixelOps.h"

namespace RowShapes
{

using Tern::PixelChannel;

inline std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels)
    {
        p = uint32_t(random());
    }
    return pixels;
}

// Calls check(destination offset, source offset, length) for every
// alignment of either row and every length up to 67.
template <typename Check> void ForEveryRowShape(const Check& check)
{
    for (int dAlign = 0; dAlign < 4; ++dAlign)
    {
        for (int sAlign = 0; sAlign < 4; ++sAlign)
        {
            for (int length = 0; length <= 67; ++length)
            {
                SCOPED_TRACE(testing::Message()
                             << "offsets " << dAlign << ", " << sAlign << " length " << length);
                check(dAlign, sAlign, length);
                if (testing::Test::HasFatalFailure())
                {
                    return;
                }
            }
        }
    }
}

// A channel layout and its clamp tables, entry i = min(i, max).
class Layout
{
public:
    Layout(const char* name, int bitCount, const uint32_t masks[3]) : mName(name), mBitCount(bitCount)
    {
        for (int c = 0; c < 3; ++c)
        {
            int shift = 0;
            while (((masks[c] >> shift) & 1u) == 0)
            {
                ++shift;
            }
            int bits = 0;
            while (((masks[c] >> (shift + bits)) & 1u) != 0)
            {
                ++bits;
            }
            const int max = (1 << bits) - 1;
            for (int i = 0; i <= 2 * max; ++i)
            {
                mClamp[c].push_back(i < max ? i : max);
            }
            mChannels[c] = PixelChannel{masks[c], shift, bits, mClamp[c].data()};
        }
    }

    const char* mName;
    int mBitCount;
    std::vector<int32_t> mClamp[3];
    PixelChannel mChannels[3];
};

inline const uint32_t kMasks888[3] = {0xFF0000u, 0xFF00u, 0xFFu};
inline const uint32_t kMasksBgr888[3] = {0xFFu, 0xFF00u, 0xFF0000u};
inline const uint32_t kMasks565[3] = {0xF800u, 0x7E0u, 0x1Fu};
inline const uint32_t kMasks555[3] = {0x7C00u, 0x3E0u, 0x1Fu};
inline const uint32_t kMasks444[3] = {0xF00u, 0xF0u, 0xFu};

} // namespace RowShapes
