#pragma once
// The colour arithmetic of the device: exact divisions by 255 and the
// conversions between 16-bit and 8-bit channels.

#include <cstdint>

namespace Platform
{

// x / 255 rounded down, exact for every x up to 2 * 255 * 255 + 127 (the
// largest sum a blend makes); a multiply instead of a division.
[[gnu::always_inline]] inline uint32_t Div255(uint32_t x)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(x) * 0x20203u) >> 25);
}

// (a * b + 127) / 255: a channel modulated by another.
[[gnu::always_inline]] inline uint32_t Modulate8(uint32_t a, uint32_t b)
{
    return Div255(a * b + 127);
}

// (s * a + d * (255 - a) + 127) / 255 for red, green and blue of two
// colours (alpha of the result 0). Red and blue go through one multiply 32
// bits apart; their sums stay below 66299, where x * 0x8081 >> 23 is x / 255.
[[gnu::always_inline]] inline uint32_t BlendAlpha(uint32_t src, uint32_t dst, uint32_t a)
{
    const uint32_t ia = 255 - a;
    const uint64_t sourceRB = (src & 0xFFu) | (static_cast<uint64_t>(src & 0xFF0000u) << 16);
    const uint64_t destRB = (dst & 0xFFu) | (static_cast<uint64_t>(dst & 0xFF0000u) << 16);
    const uint64_t sumRB = sourceRB * a + destRB * ia + 0x0000007F0000007Full;
    const uint64_t rb = (sumRB * 0x8081u) >> 23;
    const uint32_t g = Div255(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * ia + 127);
    return (static_cast<uint32_t>(rb >> 16) & 0xFF0000u) | (g << 8) | (static_cast<uint32_t>(rb) & 0xFFu);
}

// 16-bit pixels to 0xAARRGGBB by repeating each field's top bits below it.
inline uint32_t Expand565(uint32_t p)
{
    const uint32_t r = (p >> 11) & 0x1F;
    const uint32_t g = (p >> 5) & 0x3F;
    const uint32_t b = p & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline uint32_t Expand555(uint32_t p)
{
    const uint32_t r = (p >> 10) & 0x1F;
    const uint32_t g = (p >> 5) & 0x1F;
    const uint32_t b = p & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

// Each nibble times 17.
inline uint32_t Expand4444(uint32_t p)
{
    uint32_t x = (p & 0x000Fu) | ((p & 0x00F0u) << 4) | ((p & 0x0F00u) << 8) | ((p & 0xF000u) << 12);
    return x | (x << 4);
}

// 0xAARRGGBB to 16 bits by dropping each channel's low bits.
inline uint32_t Pack565(uint32_t c)
{
    return ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
}

inline uint32_t Pack555(uint32_t c)
{
    return ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu);
}

} // namespace Platform
