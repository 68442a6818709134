#pragma once
// The native form of 8888 pixels a memory image keeps for the surface
// blitters: each colour channel premultiplied by (alpha + 1) / 256 and
// reduced to the display's bits at the display's position, alpha kept in
// the top byte. NativePixel serves any layout and is the reference the
// row makers are held to; NativeRow goes through them where it can.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/NativeForms.h"

namespace Tern
{

// A shift by a count that may be negative (shift the other way) or reach the
// word size (everything shifted out), so odd display formats stay defined.
inline uint64_t ShiftRightSigned(uint64_t value, int count)
{
    if (count >= 64 || count <= -64)
    {
        return 0;
    }
    return count >= 0 ? value >> count : value << -count;
}

// One channel's place in the display's pixels.
struct NativePlace
{
    uint32_t mask;
    int bits;
    int shift;
};

// One channel of an ARGB word, premultiplied by g / 256 and reduced to the
// display's bits at the display's position.
inline uint32_t NativeChannel(uint32_t pixel, uint32_t byteMask, int byteShift, uint32_t g,
                              const NativePlace& place)
{
    const uint64_t scaled = (uint64_t(pixel & byteMask) * g) >> 8;
    return place.mask &
           static_cast<uint32_t>(
               ShiftRightSigned(ShiftRightSigned(scaled, byteShift + 8 - place.bits), -place.shift) &
               0xFFFFFFFFu);
}

// places: red, green, blue.
inline uint32_t NativePixel(uint32_t p, const NativePlace places[3])
{
    const uint32_t g = (p >> 24) + 1;
    return NativeChannel(p, 0xFF0000u, 16, g, places[0]) | NativeChannel(p, 0xFF00u, 8, g, places[1]) |
           NativeChannel(p, 0xFFu, 0, g, places[2]) | (p & 0xFF000000u);
}

// NativePixel of each pixel, several pixels per step where the layout is
// regular.
inline void NativeRow(uint32_t* out, const uint32_t* pixels, size_t count, const NativePlace places[3])
{
    const uint32_t masks[3] = {places[0].mask, places[1].mask, places[2].mask};
    const int shifts[3] = {places[0].shift, places[1].shift, places[2].shift};
    const int bits[3] = {places[0].bits, places[1].bits, places[2].bits};
    const NativeLayout layout = NativeLayoutOf(masks, shifts, bits);
    if (!layout.regular)
    {
        for (size_t i = 0; i < count; ++i)
        {
            out[i] = NativePixel(pixels[i], places);
        }
        return;
    }
    // The row maker counts in ints.
    constexpr size_t kPiece = size_t(1) << 20;
    for (size_t at = 0; at < count; at += kPiece)
    {
        const size_t n = count - at < kPiece ? count - at : kPiece;
        NativeFormsRow(out + at, nullptr, nullptr, pixels + at, int(n), layout);
    }
}

} // namespace Tern
