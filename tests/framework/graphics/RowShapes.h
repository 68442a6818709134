#pragma once
// What the tests of the wide pixel rows share: random pixels, and every
// shape of row the wide steps must handle.

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace Tern
{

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

} // namespace Tern
