#pragma once
// Four pixels at a time: the device's modulate and alpha blend on 32-bit
// lanes, giving the very values of the one-pixel steps in PixelMath.h.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform
{

// x / 255 rounded down for x up to 255 * 255 + 127, the largest sum a
// modulate or an alpha blend makes; fits 16-bit lanes.
[[gnu::always_inline]] inline uint32_t Div255Small(uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

#if defined(__SSE2__)
#define KRV_PIXEL_QUADS 1

typedef __m128i PixelQuad;

[[gnu::always_inline]] inline PixelQuad LoadQuad(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

[[gnu::always_inline]] inline void StoreQuad(uint32_t* p, PixelQuad q)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
}

// Div255Small on eight 16-bit lanes.
[[gnu::always_inline]] inline __m128i Div255Lanes(__m128i x)
{
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each channel of two pixels (eight 16-bit lanes) times the colour's.
[[gnu::always_inline]] inline __m128i ModulateLanes(__m128i texels, __m128i colour)
{
    return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(texels, colour), _mm_set1_epi16(127)));
}

// Four texels modulated by one colour: ModulateColor on each.
[[gnu::always_inline]] inline PixelQuad ModulateQuad(PixelQuad texels, uint32_t colour)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i low = ModulateLanes(_mm_unpacklo_epi8(texels, zero), c);
    const __m128i high = ModulateLanes(_mm_unpackhi_epi8(texels, zero), c);
    return _mm_packus_epi16(low, high);
}

// Red, green and blue of two pixels blended by their alpha over two others.
[[gnu::always_inline]] inline __m128i BlendLanes(__m128i source, __m128i dest)
{
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i sum = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(dest, inverse)), _mm_set1_epi16(127));
    return Div255Lanes(sum);
}

// BlendAlpha of four sources over four 0xFFRRGGBB pixels, alpha 255 out.
// A source alpha of 0 gives the destination back and 255 the source.
[[gnu::always_inline]] inline PixelQuad BlendQuad(PixelQuad source, PixelQuad dest)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = BlendLanes(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(dest, zero));
    const __m128i high = BlendLanes(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(dest, zero));
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Four sources added by their alpha to four pixels (SRCALPHA, ONE): the
// sum (s * a + d * 255 + 127) / 255 is d plus s modulated by a, saturated.
[[gnu::always_inline]] inline PixelQuad AddQuad(PixelQuad source, PixelQuad dest)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(source, zero);
    const __m128i high = _mm_unpackhi_epi8(source, zero);
    const __m128i lowAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, 0xFF), 0xFF);
    const __m128i highAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, 0xFF), 0xFF);
    const __m128i added = _mm_packus_epi16(ModulateLanes(low, lowAlpha), ModulateLanes(high, highAlpha));
    return _mm_or_si128(_mm_adds_epu8(added, dest), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Lanes whose alpha is 0 set to all ones.
[[gnu::always_inline]] inline PixelQuad ClearLanes(PixelQuad q)
{
    return _mm_cmpeq_epi32(_mm_srli_epi32(q, 24), _mm_setzero_si128());
}

// Whether every lane's alpha is 0, or every lane's 255.
[[gnu::always_inline]] inline bool AllClear(PixelQuad q)
{
    return _mm_movemask_epi8(ClearLanes(q)) == 0xFFFF;
}

[[gnu::always_inline]] inline bool AllOpaque(PixelQuad q)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(q, alpha), alpha)) == 0xFFFF;
}

// The first N (4 or 2) pixels from p in a quad's lanes, the others 0, and
// back; 32-bit pixels, then 16-bit ones (in the low half).
template <int N> [[gnu::always_inline]] inline PixelQuad LoadPixels(const uint32_t* p)
{
    static_assert(N == 4 || N == 2);
    if constexpr (N == 4)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <int N> [[gnu::always_inline]] inline void StorePixels(uint32_t* p, PixelQuad q)
{
    static_assert(N == 4 || N == 2);
    if constexpr (N == 4)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
    }
    else
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), q);
    }
}

template <int N> [[gnu::always_inline]] inline __m128i LoadPixels(const uint16_t* p)
{
    static_assert(N == 4 || N == 2);
    if constexpr (N == 4)
    {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
    int32_t pair;
    std::memcpy(&pair, p, sizeof(pair));
    return _mm_cvtsi32_si128(pair);
}

template <int N> [[gnu::always_inline]] inline void StorePixels(uint16_t* p, __m128i q)
{
    static_assert(N == 4 || N == 2);
    if constexpr (N == 4)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), q);
    }
    else
    {
        const int32_t pair = _mm_cvtsi128_si32(q);
        std::memcpy(p, &pair, sizeof(pair));
    }
}

// N 565 pixels to 0xFFRRGGBB, each field's top bits repeated below.
template <int N = 4> [[gnu::always_inline]] inline PixelQuad Expand565Quad(const uint16_t* p)
{
    const __m128i px = _mm_unpacklo_epi16(LoadPixels<N>(p), _mm_setzero_si128());
    const __m128i r = _mm_and_si128(_mm_srli_epi32(px, 11), _mm_set1_epi32(0x1F));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(px, 5), _mm_set1_epi32(0x3F));
    const __m128i b = _mm_and_si128(px, _mm_set1_epi32(0x1F));
    const __m128i r8 = _mm_or_si128(_mm_slli_epi32(r, 3), _mm_srli_epi32(r, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi32(g, 2), _mm_srli_epi32(g, 4));
    const __m128i b8 = _mm_or_si128(_mm_slli_epi32(b, 3), _mm_srli_epi32(b, 2));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r8, 16), _mm_slli_epi32(g8, 8)),
                        _mm_or_si128(b8, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
}

// N 0xAARRGGBB pixels to 565, each channel's low bits dropped.
template <int N = 4> [[gnu::always_inline]] inline void Pack565Quad(uint16_t* p, PixelQuad c)
{
    const __m128i r = _mm_and_si128(_mm_srli_epi32(c, 8), _mm_set1_epi32(0xF800));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(c, 5), _mm_set1_epi32(0x07E0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(c, 3), _mm_set1_epi32(0x001F));
    const __m128i packed = _mm_or_si128(_mm_or_si128(r, g), b);
    // Sign-extended 16-bit values survive the signed narrowing unchanged.
    const __m128i narrow = _mm_srai_epi32(_mm_slli_epi32(packed, 16), 16);
    StorePixels<N>(p, _mm_packs_epi32(narrow, narrow));
}
#endif

} // namespace Platform
