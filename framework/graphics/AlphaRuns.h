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

#if defined(KRV_BLIT_SPANS_SSE2)

// Bit i set for each of the four pixels whose top byte is alpha's value.
[[gnu::always_inline]] inline uint64_t AlphaIsQuad(__m128i argb, __m128i alpha)
{
    return uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(argb, 24), alpha))));
}

// The top bytes of sixteen pixels, in order.
[[gnu::always_inline]] inline __m128i TopBytes16(__m128i a, __m128i b, __m128i c, __m128i d)
{
    return _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24)),
                            _mm_packs_epi32(_mm_srli_epi32(c, 24), _mm_srli_epi32(d, 24)));
}

// Bits i .. i + 15 of clear and opaque from sixteen pixels' top bytes.
[[gnu::always_inline]] inline void AddClasses16(__m128i top, int i, uint64_t& clear, uint64_t& opaque)
{
    clear |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_setzero_si128())))) << i;
    opaque |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(-1))))) << i;
}

#endif

// Writes a run table a row at a time, told the class of each pixel in
// pieces of up to 64 in order. Whole 16-byte steps may run past a run into
// bytes a later run writes, never past the table's end.
class AlphaRunWriter
{
public:
    AlphaRunWriter(uint8_t* row, const uint8_t* tableEnd) : mRow(row), mTableEnd(tableEnd) {}

    // Pixels base .. base + count - 1 (count 1..64): bit i of clear and
    // opaque tells pixel base + i's class.
    void Add(int base, int count, uint64_t clear, uint64_t opaque)
    {
        const uint64_t valid = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1u;
        const uint64_t between = ~(clear | opaque) & valid;
        if (mClass < 0)
        {
            mClass = ClassAt(0, clear, opaque);
            mStart = base;
        }
        uint64_t after = valid;
        for (;;)
        {
            const uint64_t same = mClass == 0 ? clear : (mClass == 1 ? opaque : between);
            const uint64_t other = ~same & after;
            if (other == 0)
            {
                return;
            }
            const int at = __builtin_ctzll(other);
            Fill(mRow + mStart, base + at - mStart);
            mStart = base + at;
            mClass = ClassAt(at, clear, opaque);
            after = at >= 63 ? 0 : (valid & (~uint64_t(0) << (at + 1)));
        }
    }

    // The last run of a row of width pixels.
    void Finish(int width)
    {
        if (width > mStart)
        {
            Fill(mRow + mStart, width - mStart);
        }
    }

private:
    static int ClassAt(int at, uint64_t clear, uint64_t opaque)
    {
        return ((clear >> at) & 1u) != 0 ? 0 : (((opaque >> at) & 1u) != 0 ? 1 : 2);
    }

    // length bytes counting down to 1, those beyond 255 held at 255.
    void Fill(uint8_t* run, int length) const
    {
        // kCountdown[255 - n ..] reads n, n - 1, .., 1, then zeros to spare.
        static const struct Countdown
        {
            uint8_t bytes[256 + 16];
            Countdown() : bytes()
            {
                for (int i = 0; i < 255; ++i)
                {
                    bytes[i] = static_cast<uint8_t>(255 - i);
                }
            }
        } kCountdown;
        int held = length > 255 ? length - 255 : 0;
        const int counted = length - held;
        const uint8_t* const from = kCountdown.bytes + (255 - counted);
#if defined(KRV_BLIT_SPANS_SSE2)
        const size_t rounded = (size_t(held) + 15u) / 16u * 16u + (size_t(counted) + 15u) / 16u * 16u;
        if (size_t(mTableEnd - run) >= rounded)
        {
            const __m128i full = _mm_set1_epi8(static_cast<char>(0xFF));
            for (int k = 0; k < held; k += 16)
            {
                StoreLanes(run + k, full);
            }
            run += held;
            for (int k = 0; k < counted; k += 16)
            {
                StoreLanes(run + k, LoadLanes(from + k));
            }
            return;
        }
#endif
        std::memset(run, 255, size_t(held));
        std::memcpy(run + held, from, size_t(counted));
    }

    uint8_t* mRow;
    const uint8_t* mTableEnd;
    int mClass = -1;
    int mStart = 0;
};

// RunLengthRowScalar by alpha class over a row of 8888 pixels. Whole
// 16-byte steps may write up to tableEnd (the row's end when null).
inline void AlphaRunRow(uint8_t* table, const uint32_t* row, int width, const uint8_t* tableEnd = nullptr)
{
    AlphaRunWriter writer(table, tableEnd != nullptr ? tableEnd : table + width);
    for (int base = 0; base < width; base += 64)
    {
        const int count = width - base < 64 ? width - base : 64;
        const uint32_t* p = row + base;
        uint64_t clear = 0;
        uint64_t opaque = 0;
        int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
        for (; i + 16 <= count; i += 16)
        {
            AddClasses16(TopBytes16(LoadLanes(p + i), LoadLanes(p + i + 4), LoadLanes(p + i + 8),
                                    LoadLanes(p + i + 12)),
                         i, clear, opaque);
        }
#endif
        for (; i < count; ++i)
        {
            clear |= uint64_t((p[i] >> 24) == 0) << i;
            opaque |= uint64_t((p[i] >> 24) == 255) << i;
        }
        writer.Add(base, count, clear, opaque);
    }
    writer.Finish(width);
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
