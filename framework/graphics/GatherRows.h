#pragma once
// Nearest-neighbour rows into memory images that go four gathered pixels at
// a time, with a short form for opaque source pixels. StretchOverRow gives
// the very pixels of OverGatherRowScalar.

#include <cstdint>

#include "framework/graphics/BlitSpans.h"

namespace Tern
{

#if defined(KRV_BLIT_SPANS_SSE2)
// Four opaque sources over four opaque destinations: MixChannels at weight
// 255. Red and green give (d + 255 s) / 256, that is s, less one where d < s;
// blue gives 255 s / 256 alone, s less one unless s is 0; alpha is 255.
[[gnu::always_inline]] inline __m128i OpaqueOverOpaqueQuad(__m128i dest, __m128i source)
{
    // With blue and alpha taken as 0 below, "less one where d < s" holds
    // for every byte; alpha is set after.
    const __m128i below = _mm_and_si128(dest, _mm_set1_epi32(0x00FFFF00));
    const __m128i notAbove = _mm_cmpeq_epi8(_mm_subs_epu8(source, below), _mm_setzero_si128());
    const __m128i less = _mm_andnot_si128(notAbove, _mm_set1_epi8(1));
    return _mm_or_si128(_mm_sub_epi8(source, less), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

// OverGatherRowScalar's pixels, four at a time where the destination is
// opaque. The source must not share memory with the destination row.
template <typename Source>
inline void StretchOverRow(uint32_t* d, const Source& s, const int* columns, int count)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4)
    {
        const __m128i source = GatherQuad(s, columns + i);
        const __m128i alpha = _mm_and_si128(source, alphaBits);
        // Clear stretches of the picture leave the destination.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
        {
            continue;
        }
        const __m128i dest = LoadLanes(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dest, alphaBits), alphaBits)) != 0xFFFF)
        {
            OverGatherRowScalar(d + i, s, columns + i, 4);
        }
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF)
        {
            StoreLanes(d + i, OpaqueOverOpaqueQuad(dest, source));
        }
        else
        {
            StoreLanes(d + i, OverOpaqueQuad(dest, source));
        }
    }
#endif
    OverGatherRowScalar(d + i, s, columns + i, count - i);
}

} // namespace Tern
