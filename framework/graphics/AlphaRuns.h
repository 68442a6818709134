#pragma once
// Whole-picture passes over 8888 pixels that a memory image makes when its
// picture is new: the alpha scan, the alpha run table and the additive
// terms (colour x alpha / 256). Each has a one-pixel form (the *Scalar
// functions) that the wide steps must match exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/CpuFeatures.h"

namespace Tern
{

// What an alpha scan found: some pixel of alpha 0, some of alpha 1..254.
struct AlphaFound
{
    bool trans = false;
    bool partial = false;
};

inline void ScanAlphaScalar(const uint32_t* pixels, size_t count, AlphaFound& found)
{
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t alpha = pixels[i] >> 24;
        if (alpha == 0)
        {
            found.trans = true;
        }
        else if (alpha != 255)
        {
            found.partial = true;
        }
    }
}

// Adds what pixels hold to found; stops early once both are known.
inline void ScanAlphaPixels(const uint32_t* pixels, size_t count, AlphaFound& found)
{
    size_t i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    __m128i trans = zero;
    __m128i partial = zero;
    constexpr size_t kBlock = 1024;
    while (i + 4 <= count)
    {
        const size_t end = count - i > kBlock ? i + kBlock : count - (count - i) % 4;
        for (; i < end; i += 4)
        {
            const __m128i alpha = _mm_srli_epi32(LoadLanes(pixels + i), 24);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            trans = _mm_or_si128(trans, clear);
            partial =
                _mm_or_si128(partial, _mm_andnot_si128(_mm_or_si128(clear, _mm_cmpeq_epi32(alpha, full)),
                                                       _mm_set1_epi32(-1)));
        }
        found.trans = found.trans || _mm_movemask_epi8(trans) != 0;
        found.partial = found.partial || _mm_movemask_epi8(partial) != 0;
        if (found.trans && found.partial)
        {
            return;
        }
    }
#endif
    ScanAlphaScalar(pixels + i, count - i, found);
}

// The class a run table groups pixels by: clear, opaque, or between.
inline int AlphaClass(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2);
}

// One row of a run table: each byte tells how many pixels of its class
// follow, itself included, capped at 255.
template <typename ClassOf> void RunLengthRowScalar(uint8_t* table, int width, const ClassOf& classOf)
{
    int run = 0;
    int previousClass = -1;
    for (int x = width - 1; x >= 0; --x)
    {
        const int pixelClass = classOf(x);
        run = (pixelClass == previousClass) ? run + 1 : 1;
        previousClass = pixelClass;
        table[x] = static_cast<uint8_t>(run < 255 ? run : 255);
    }
}

// The table bytes of one whole run of length pixels.
inline void FillRun(uint8_t* table, int length)
{
    // kCountdown[255 - n ..] reads n, n - 1, .., 1.
    static const struct Countdown
    {
        uint8_t bytes[255];
        Countdown()
        {
            for (int i = 0; i < 255; ++i)
            {
                bytes[i] = static_cast<uint8_t>(255 - i);
            }
        }
    } kCountdown;
    if (length > 255)
    {
        std::memset(table, 255, size_t(length - 255));
        table += length - 255;
        length = 255;
    }
    std::memcpy(table, kCountdown.bytes + (255 - length), size_t(length));
}

#if defined(KRV_BLIT_SPANS_SSE2)
// Whether all four pixels are of alpha class pixelClass.
[[gnu::always_inline]] inline bool QuadOfClass(const uint32_t* p, int pixelClass)
{
    const __m128i alpha = _mm_srli_epi32(LoadLanes(p), 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    if (pixelClass == 0)
    {
        return _mm_movemask_epi8(clear) == 0xFFFF;
    }
    if (pixelClass == 1)
    {
        return _mm_movemask_epi8(opaque) == 0xFFFF;
    }
    return _mm_movemask_epi8(_mm_or_si128(clear, opaque)) == 0;
}
#endif

// RunLengthRowScalar by alpha class over a row of 8888 pixels, a run at a
// time.
inline void AlphaRunRow(uint8_t* table, const uint32_t* row, int width)
{
    int start = 0;
    while (start < width)
    {
        const int pixelClass = AlphaClass(row[start]);
        int end = start + 1;
#if defined(KRV_BLIT_SPANS_SSE2)
        while (end + 4 <= width && QuadOfClass(row + end, pixelClass))
        {
            end += 4;
        }
#endif
        while (end < width && AlphaClass(row[end]) == pixelClass)
        {
            ++end;
        }
        FillRun(table + start, end - start);
        start = end;
    }
}

// The additive term of a white blit: each colour channel times alpha / 256,
// alpha 0 (AddPixelT<true, true>'s term).
inline uint32_t AlphaScaledPixel(uint32_t source)
{
    const uint32_t alpha = source >> 24;
    return ((((source & 0xFF00FFu) * alpha) >> 8) & 0xFF00FFu) |
           ((((source & 0xFF00u) * alpha) >> 8) & 0xFF00u);
}

inline void AlphaScaledRowScalar(uint32_t* out, const uint32_t* s, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = AlphaScaledPixel(s[i]);
    }
}

inline void AlphaScaledRow(uint32_t* out, const uint32_t* s, size_t count)
{
    size_t i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    for (; i + 4 <= count; i += 4)
    {
        StoreLanes(out + i, AlphaScaledQuad(LoadLanes(s + i)));
    }
#endif
    AlphaScaledRowScalar(out + i, s + i, count - i);
}

// The columns begin .. end - 1 of a row from its first non-zero word to its
// last; 0, 0 when all are zero.
struct RowSpan
{
    int begin = 0;
    int end = 0;
};

inline RowSpan NonZeroSpan(const uint32_t* row, int width)
{
    RowSpan span;
    int end = width;
    while (end > 0 && row[end - 1] == 0)
    {
        --end;
    }
    if (end == 0)
    {
        return span;
    }
    int begin = 0;
    while (row[begin] == 0)
    {
        ++begin;
    }
    span.begin = begin;
    span.end = end;
    return span;
}

// The white additive row from alpha-scaled terms: AddSaturated on each
// pixel, a byte-saturating add; the terms' alpha bytes are 0, so the
// destination's alpha stays.
inline void AddScaledRowScalar(uint32_t* d, const uint32_t* terms, int count)
{
    for (int i = 0; i < count; ++i)
    {
        d[i] = AddSaturated(d[i], terms[i]);
    }
}

#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
// Eight pixels per step from the destination's first 32-byte boundary; the
// ends one pixel at a time.
[[gnu::target("avx2")]] inline void AddScaledRowAvx2(uint32_t* d, const uint32_t* terms, int count)
{
    int i = int(((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4);
    i = i < count ? i : count;
    AddScaledRowScalar(d, terms, i);
    for (; i + 8 <= count; i += 8)
    {
        __m256i* const out = reinterpret_cast<__m256i*>(d + i);
        _mm256_store_si256(out,
                           _mm256_adds_epu8(_mm256_load_si256(out),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(terms + i))));
    }
    AddScaledRowScalar(d + i, terms + i, count - i);
}
#endif

inline void AddScaledRow(uint32_t* d, const uint32_t* terms, int count)
{
#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
    if (count >= 16 && reinterpret_cast<uintptr_t>(d) % 4 == 0 && HasAvx2())
    {
        AddScaledRowAvx2(d, terms, count);
        return;
    }
#endif
#if defined(KRV_BLIT_SPANS_SSE2)
    if (count >= 4 && reinterpret_cast<uintptr_t>(d) % 4 == 0)
    {
        // Aligned stores: a store across two cache lines costs twice. The
        // ends are whole quads too, their terms cleared in the lanes that
        // belong to the aligned steps: adding 0 leaves a pixel as it is.
        // Each end goes where its store is not read back at once, which
        // would stall the load.
        const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
        const auto addQuad = [](uint32_t* at, __m128i term)
        { StoreLanes(at, _mm_adds_epu8(LoadLanes(at), term)); };
        const int head = int(((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15) / 4);
        const int end = head + (count - head) / 4 * 4;
        if (end != count)
        {
            const __m128i last = _mm_cmpgt_epi32(lane, _mm_set1_epi32(3 - (count - end)));
            addQuad(d + count - 4, _mm_and_si128(LoadLanes(terms + count - 4), last));
        }
        int i = head;
        for (; i + 8 <= end; i += 8)
        {
            __m128i* const out = reinterpret_cast<__m128i*>(d + i);
            const __m128i a = _mm_adds_epu8(_mm_load_si128(out), LoadLanes(terms + i));
            const __m128i b = _mm_adds_epu8(_mm_load_si128(out + 1), LoadLanes(terms + i + 4));
            _mm_store_si128(out, a);
            _mm_store_si128(out + 1, b);
        }
        if (i < end)
        {
            __m128i* const out = reinterpret_cast<__m128i*>(d + i);
            _mm_store_si128(out, _mm_adds_epu8(_mm_load_si128(out), LoadLanes(terms + i)));
        }
        if (head != 0)
        {
            const __m128i first = _mm_cmpgt_epi32(_mm_set1_epi32(head), lane);
            addQuad(d, _mm_and_si128(LoadLanes(terms), first));
        }
        return;
    }
#endif
    AddScaledRowScalar(d, terms, count);
}

} // namespace Tern
