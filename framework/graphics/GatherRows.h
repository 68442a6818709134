#pragma once
// Nearest-neighbour rows into memory images that go four gathered pixels at
// a time, with a short form for opaque source pixels. StretchOverRow gives
// the very pixels of OverGatherRowScalar.

#include <cstdint>

#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/CpuFeatures.h"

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

#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
// OverQuad for eight pixels: all opaque or all clear at once, else four at
// a time.
[[gnu::target("avx2"), gnu::always_inline]] inline void OverOct(uint32_t* d, __m256i source)
{
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i alpha = _mm256_and_si256(source, alphaBits);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1)
    {
        // OpaqueSourceQuad, eight wide.
        __m256i* const at = reinterpret_cast<__m256i*>(d);
        const __m256i below = _mm256_and_si256(_mm256_loadu_si256(at), _mm256_set1_epi32(0x00FFFF00));
        const __m256i notAbove = _mm256_cmpeq_epi8(_mm256_subs_epu8(source, below), _mm256_setzero_si256());
        const __m256i less = _mm256_andnot_si256(notAbove, _mm256_set1_epi8(1));
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_sub_epi8(source, less), alphaBits));
        return;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1)
    {
        return;
    }
    OverQuad(d, _mm256_castsi256_si128(source));
    OverQuad(d + 4, _mm256_extracti128_si256(source, 1));
}

// StretchOverRow's whole steps of eight; returns how many pixels it did.
template <typename Source>
[[gnu::target("avx2")]] inline int StretchOverRowAvx2(uint32_t* d, const Source& s, const int* columns,
                                                      int count, uint32_t* keep)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const int* c = columns + i;
        const __m256i source =
            _mm256_setr_epi32(static_cast<int>(s[c[0]]), static_cast<int>(s[c[1]]), static_cast<int>(s[c[2]]),
                              static_cast<int>(s[c[3]]), static_cast<int>(s[c[4]]), static_cast<int>(s[c[5]]),
                              static_cast<int>(s[c[6]]), static_cast<int>(s[c[7]]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keep + i), source);
        OverOct(d + i, source);
    }
    return i;
}

[[gnu::target("avx2")]] inline int OverKeptRowAvx2(uint32_t* d, const uint32_t* kept, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        OverOct(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + i)));
    }
    return i;
}
#endif

// OverGatherRowScalar's pixels, four at a time. The source must not share memory with the destination row.
// The gathered pixels are also written to keep (count words), so that a row showing the same source row can
// take them from there with OverKeptRow.
template <typename Source>
inline void StretchOverRow(uint32_t* d, const Source& s, const int* columns, int count, uint32_t* keep)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
    if (HasAvx2())
    {
        i = StretchOverRowAvx2(d, s, columns, count, keep);
    }
#endif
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
#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
    if (HasAvx2())
    {
        i = OverKeptRowAvx2(d, kept, count);
    }
#endif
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
