#pragma once

#include <cstdint>

namespace Tern
{

// The 8888 blend divides each channel by the output alpha X (1..256). A
// multiply by a rounded-up reciprocal gives the same quotient for every
// numerator below 2^17, which covers every channel sum of that blend.
struct TriReciprocals
{
    uint64_t value[257];
};

constexpr TriReciprocals MakeTriReciprocals()
{
    TriReciprocals table{};
    for (uint64_t x = 1; x <= 256; ++x)
    {
        table.value[x] = ((uint64_t(1) << 32) + x - 1) / x;
    }
    return table;
}

inline constexpr TriReciprocals kTriReciprocals = MakeTriReciprocals();

inline constexpr uint32_t kTriDivideLimit = 1u << 17;

// n / x for n < kTriDivideLimit and 1 <= x <= 256.
inline uint32_t TriDivide(uint32_t n, uint32_t x)
{
    return static_cast<uint32_t>((uint64_t(n) * kTriReciprocals.value[x]) >> 32);
}

} // namespace Tern
