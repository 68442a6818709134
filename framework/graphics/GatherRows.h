#pragma once
// Nearest-neighbour rows into memory images that go four gathered pixels at
// a time, with a short form for opaque source pixels. StretchOverRow gives
// the very pixels of OverGatherRowScalar.

#include <cstdint>

#include "framework/graphics/BlitSpans.h"

namespace Tern
{

#if defined(KRV_BLIT_SPANS_SSE2)
// Four opaque sources over four destinations: MixChannels at weight 255,
// which BlendOverPixel gives whatever the destination's alpha. Red and green
// give (d + 255 s) / 256, that is s, less one where d < s; blue gives
// 255 s / 256 alone, s less one unless s is 0; alpha is 255.
[[gnu::always_inline]] inline __m128i OpaqueSourceQuad(__m128i dest, __m128i source)
{
    // With blue and alpha taken as 0 below, "less one where d < s" holds
    // for every byte; alpha is set after.
    const __m128i below = _mm_and_si128(dest, _mm_set1_epi32(0x00FFFF00));
    const __m128i notAbove = _mm_cmpeq_epi8(_mm_subs_epu8(source, below), _mm_setzero_si128());
    const __m128i less = _mm_andnot_si128(notAbove, _mm_set1_epi8(1));
    return _mm_or_si128(_mm_sub_epi8(source, less), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Four source pixels over the four at d: BlendOverPixel, which leaves the
// pixel under a transparent source and, under an opaque one, gives the
// opaque-destination mix whatever the destination's alpha. Only a quad with
// translucent sources needs all four destinations opaque to go the wide way.
[[gnu::always_inline]] inline void OverQuad(uint32_t* d, __m128i source)
{
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_and_si128(source, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF)
    {
        StoreLanes(d, OpaqueSourceQuad(LoadLanes(d), source));
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF)
    {
        return;
    }
    const __m128i dest = LoadLanes(d);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dest, alphaBits), alphaBits)) == 0xFFFF)
    {
        StoreLanes(d, OverOpaqueQuad(dest, source));
        return;
    }
    alignas(16) uint32_t pixels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(pixels), source);
    for (int k = 0; k < 4; ++k)
    {
        if ((pixels[k] >> 24) != 0)
        {
            d[k] = BlendOverPixel(d[k], pixels[k]);
        }
    }
}
#endif

// OverGatherRowScalar's pixels, four at a time. The source must not share memory with the destination row.
// The gathered pixels are also written to keep (count words), so that a row showing the same source row can
// take them from there with OverKeptRow.
template <typename Source>
inline void StretchOverRow(uint32_t* d, const Source& s, const int* columns, int count, uint32_t* keep)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    for (; i + 4 <= count; i += 4)
    {
        const __m128i source = GatherQuad(s, columns + i);
        StoreLanes(keep + i, source);
        OverQuad(d + i, source);
    }
#endif
    for (int k = i; k < count; ++k)
    {
        keep[k] = s[columns[k]];
    }
    OverGatherRowScalar(d + i, s, columns + i, count - i);
}

// StretchOverRow from the pixels it kept.
inline void OverKeptRow(uint32_t* d, const uint32_t* kept, int count)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    for (; i + 4 <= count; i += 4)
    {
        OverQuad(d + i, LoadLanes(kept + i));
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t p = kept[i];
        if ((p >> 24) != 0)
        {
            d[i] = BlendOverPixel(d[i], p);
        }
    }
}

} // namespace Tern
