#pragma once
// The colour arithmetic of the device: exact divisions by 255 and the
// conversions between 16-bit and 8-bit channels.

#include <cstdint>

namespace Platform
{

// x / 255 rounded down, exact for every x up to 2 * 255 * 255 + 127 (the
// largest sum a blend makes); a multiply instead of a division.
inline uint32_t Div255(uint32_t x)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(x) * 0x20203u) >> 25);
}

// (a * b + 127) / 255: a channel modulated by another.
inline uint32_t Modulate8(uint32_t a, uint32_t b)
{
    return Div255(a * b + 127);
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
