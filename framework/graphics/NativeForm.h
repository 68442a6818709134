#pragma once
// The native form of 8888 pixels a memory image keeps for the surface
// blitters: each colour channel premultiplied by (alpha + 1) / 256 and
// reduced to the display's bits at the display's position, alpha kept in
// the top byte. NativePixel serves any layout; NativeRow goes several
// pixels per step for the usual ones and gives the very same words.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/BlitSpans.h"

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

// Whether a channel's mask is its 1 to 8 bits at its shift, within the word:
// NativeChannel is then (c x g / 256) >> (8 - bits) << shift.
inline bool IsPlainPlace(const NativePlace& place)
{
    return place.bits >= 1 && place.bits <= 8 && place.shift >= 0 && place.shift + place.bits <= 32 &&
           place.mask == ((1u << place.bits) - 1u) << place.shift;
}

inline uint32_t PlainNativeChannel(uint32_t channel, uint32_t g, const NativePlace& place)
{
    return (((channel * g) >> 8) >> (8 - place.bits)) << place.shift;
}

inline void NativeRowScalar(uint32_t* out, const uint32_t* pixels, size_t count, const NativePlace places[3])
{
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = NativePixel(pixels[i], places);
    }
}

inline void NativeRow(uint32_t* out, const uint32_t* pixels, size_t count, const NativePlace places[3])
{
    if (!IsPlainPlace(places[0]) || !IsPlainPlace(places[1]) || !IsPlainPlace(places[2]))
    {
        NativeRowScalar(out, pixels, count, places);
        return;
    }
    size_t i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    // c x g / 256 of each channel in its own byte, on 16-bit lanes where
    // 255 x 256 still fits; then each moved to its place unless the layout
    // is that very one.
    const bool bytesInPlace =
        places[0].mask == 0xFF0000u && places[1].mask == 0xFF00u && places[2].mask == 0xFFu;
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i down[3];
    __m128i up[3];
    __m128i keep[3];
    for (int c = 0; c < 3; ++c)
    {
        down[c] = _mm_cvtsi32_si128(16 - 8 * c + 8 - places[c].bits);
        up[c] = _mm_cvtsi32_si128(places[c].shift);
        keep[c] = _mm_set1_epi32(static_cast<int>((1u << places[c].bits) - 1u));
    }
    for (; i + 4 <= count; i += 4)
    {
        const __m128i p = LoadLanes(pixels + i);
        const __m128i low = _mm_unpacklo_epi8(p, zero);
        const __m128i high = _mm_unpackhi_epi8(p, zero);
        const __m128i lowScaled =
            _mm_srli_epi16(_mm_mullo_epi16(low, _mm_add_epi16(AlphaLanes(low), one)), 8);
        const __m128i highScaled =
            _mm_srli_epi16(_mm_mullo_epi16(high, _mm_add_epi16(AlphaLanes(high), one)), 8);
        const __m128i scaled = _mm_andnot_si128(alphaBits, _mm_packus_epi16(lowScaled, highScaled));
        __m128i channels = scaled;
        if (!bytesInPlace)
        {
            channels = zero;
            for (int c = 0; c < 3; ++c)
            {
                // The byte brought down to its top bits, then up to its place.
                const __m128i top = _mm_and_si128(_mm_srl_epi32(scaled, down[c]), keep[c]);
                channels = _mm_or_si128(channels, _mm_sll_epi32(top, up[c]));
            }
        }
        StoreLanes(out + i, _mm_or_si128(channels, _mm_and_si128(p, alphaBits)));
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t g = (p >> 24) + 1;
        out[i] = PlainNativeChannel((p >> 16) & 0xFF, g, places[0]) |
                 PlainNativeChannel((p >> 8) & 0xFF, g, places[1]) |
                 PlainNativeChannel(p & 0xFF, g, places[2]) | (p & 0xFF000000u);
    }
}

} // namespace Tern
