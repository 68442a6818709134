#pragma once
// A picture's native form for a display, made a row at a time in one pass:
// each straight ARGB pixel premultiplied by (alpha + 1) / 256 into the
// display's channels, and beside it the row's alpha run table (clear,
// opaque, between, by the native word's top byte as every run table made
// after the native pixels is; each byte the length of the rest of its run,
// capped at 255). The one-pixel forms (NativePixel, the tail of each row)
// are the reference the wide steps must match exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "framework/graphics/AlphaRuns.h"
#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/NativeDisplay.h"

namespace Tern
{

// The display's channels as the native pixels are made from them.
struct NativeLayout
{
    // Rows go four pixels per step for the 888 layout (red, green, blue in
    // bytes 2, 1, 0) and for layouts whose channels share no bits and start
    // at bit 14 or below (565, 555, ...); others a pixel at a time.
    enum class Wide
    {
        None,
        Rgb888,
        Narrow
    };

    // Each channel a contiguous mask of at most 8 bits (or none): others have
    // no one-pass form.
    bool regular = false;
    uint32_t mask[3] = {}; // red, green, blue
    int shift[3] = {};
    int bits[3] = {};
    Wide wide = Wide::None;
#if defined(KRV_BLIT_SPANS_SSE2)
    // Narrow: per 16-bit lane (blue, green, red, alpha), the multiplier
    // whose high half is product >> (16 - bits), and the channel's place.
    __m128i narrowTop = {};
    __m128i narrowPlace = {};
#endif
};

// Channels red, green, blue.
inline NativeLayout NativeLayoutOf(const uint32_t masks[3], const int shifts[3], const int bits[3])
{
    NativeLayout layout;
    uint32_t seen = 0;
    bool disjoint = true;
    bool low = true;
    for (int c = 0; c < 3; ++c)
    {
        if (bits[c] < 0 || bits[c] > 8 || shifts[c] < 0 || shifts[c] + bits[c] > 32)
        {
            return layout;
        }
        const uint32_t contiguous = bits[c] == 0 ? 0u : ((uint32_t(1) << bits[c]) - 1u) << shifts[c];
        if (masks[c] != contiguous)
        {
            return layout;
        }
        disjoint = disjoint && (seen & masks[c]) == 0;
        seen |= masks[c];
        // The multiply-add places channels by 16-bit factors 2^shift.
        low = low && shifts[c] <= 14;
        layout.mask[c] = masks[c];
        layout.shift[c] = shifts[c];
        layout.bits[c] = bits[c];
    }
    layout.regular = true;
    if (masks[0] == 0xFF0000u && masks[1] == 0xFF00u && masks[2] == 0xFFu)
    {
        layout.wide = NativeLayout::Wide::Rgb888;
    }
    else if (disjoint && low)
    {
        layout.wide = NativeLayout::Wide::Narrow;
    }
#if defined(KRV_BLIT_SPANS_SSE2)
    if (layout.wide == NativeLayout::Wide::Narrow)
    {
        const auto top = [&](int c) { return static_cast<short>(1 << bits[c]); };
        const auto place = [&](int c) { return static_cast<short>(1 << shifts[c]); };
        layout.narrowTop = _mm_set_epi16(0, top(0), top(1), top(2), 0, top(0), top(1), top(2));
        layout.narrowPlace = _mm_set_epi16(0, place(0), place(1), place(2), 0, place(0), place(1), place(2));
    }
#endif
    return layout;
}

inline NativeLayout NativeLayoutOf(const NativeDisplay& display)
{
    const uint32_t masks[3] = {display.mRedMask, display.mGreenMask, display.mBlueMask};
    const int shifts[3] = {display.mRedShift, display.mGreenShift, display.mBlueShift};
    const int bits[3] = {display.mRedBitCount, display.mGreenBitCount, display.mBlueBitCount};
    return NativeLayoutOf(masks, shifts, bits);
}

// One straight ARGB pixel in the native form of a regular layout: each
// channel times (alpha + 1), its top bits at the channel's place; the alpha
// byte kept.
inline uint32_t NativePixel(uint32_t argb, const NativeLayout& layout)
{
    const uint32_t g = (argb >> 24) + 1;
    uint32_t native = argb & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t value = (argb >> (16 - 8 * c)) & 0xFFu;
        native |= (((value * g) >> (16 - layout.bits[c])) << layout.shift[c]) & layout.mask[c];
    }
    return native;
}

#if defined(KRV_BLIT_SPANS_SSE2)

// Each colour lane of two pixels (16-bit lanes) times its alpha + 1.
[[gnu::always_inline]] inline __m128i PremultipliedLanes(__m128i pixels)
{
    return _mm_mullo_epi16(pixels, _mm_add_epi16(AlphaLanes(pixels), _mm_set1_epi16(1)));
}

// NativePixel of four pixels for the 888 layout, on the pixels' own 16-bit
// halves: (blue, red) and (green, alpha) each times (alpha + 1); the high
// byte of each product is the channel.
[[gnu::always_inline]] inline __m128i NativeQuad888(__m128i argb)
{
    const __m128i redBlue = _mm_and_si128(argb, _mm_set1_epi32(0x00FF00FF));
    const __m128i greenAlpha = _mm_srli_epi16(argb, 8);
    const __m128i g =
        _mm_add_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(greenAlpha, 0xF5), 0xF5), _mm_set1_epi16(1));
    const __m128i colour =
        _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(redBlue, g), 8),
                     _mm_and_si128(_mm_mullo_epi16(greenAlpha, g), _mm_set1_epi32(0x0000FF00)));
    return _mm_or_si128(colour, _mm_and_si128(argb, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
}

// NativePixel of four pixels for a narrow layout: each product's top bits
// (the high half of product x 2^bits), placed by a multiply-add that sums
// (blue, green) and (red, none) into two words per pixel, then the two.
[[gnu::always_inline]] inline __m128i NativeQuadNarrow(__m128i argb, const NativeLayout& layout)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        _mm_madd_epi16(_mm_mulhi_epu16(PremultipliedLanes(_mm_unpacklo_epi8(argb, zero)), layout.narrowTop),
                       layout.narrowPlace);
    const __m128i high =
        _mm_madd_epi16(_mm_mulhi_epu16(PremultipliedLanes(_mm_unpackhi_epi8(argb, zero)), layout.narrowTop),
                       layout.narrowPlace);
    // (p0 blue-green, p1 blue-green, p0 red, p1 red), likewise p2 and p3.
    const __m128i lowPairs = _mm_shuffle_epi32(low, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i highPairs = _mm_shuffle_epi32(high, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i colour =
        _mm_add_epi32(_mm_unpacklo_epi64(lowPairs, highPairs), _mm_unpackhi_epi64(lowPairs, highPairs));
    return _mm_or_si128(colour, _mm_and_si128(argb, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
}

#endif

// One row of the native form for layouts of kind Kind (Wide::None: a pixel
// at a time); with WithRuns the row's alpha run table too.
template <NativeLayout::Wide Kind, bool WithRuns>
inline void NativeFormsRowAs(uint32_t* native, uint8_t* runs, const uint8_t* runsEnd, const uint32_t* argb,
                             int width, const NativeLayout& layout)
{
    AlphaRunWriter writer(runs, runsEnd);
    for (int base = 0; base < width; base += 64)
    {
        const int count = width - base < 64 ? width - base : 64;
        uint64_t clear = 0;
        uint64_t opaque = 0;
        int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
        if constexpr (Kind != NativeLayout::Wide::None)
        {
            const auto quad = [&](int at)
            {
                const __m128i p = LoadLanes(argb + base + at);
                __m128i n;
                if constexpr (Kind == NativeLayout::Wide::Rgb888)
                {
                    n = NativeQuad888(p);
                }
                else
                {
                    n = NativeQuadNarrow(p, layout);
                }
                StoreLanes(native + base + at, n);
                return n;
            };
            const __m128i none = _mm_setzero_si128();
            // Sixteen pixels' classes from one compare each.
            for (; i + 16 <= count; i += 16)
            {
                const __m128i n0 = quad(i);
                const __m128i n1 = quad(i + 4);
                const __m128i n2 = quad(i + 8);
                const __m128i n3 = quad(i + 12);
                if constexpr (WithRuns)
                {
                    AddClasses16(TopBytes16(n0, n1, n2, n3), i, clear, opaque);
                }
            }
            const __m128i full = _mm_set1_epi32(255);
            for (; i + 4 <= count; i += 4)
            {
                const __m128i n = quad(i);
                if constexpr (WithRuns)
                {
                    clear |= AlphaIsQuad(n, none) << i;
                    opaque |= AlphaIsQuad(n, full) << i;
                }
            }
        }
#endif
        for (; i < count; ++i)
        {
            const uint32_t n = NativePixel(argb[base + i], layout);
            native[base + i] = n;
            if constexpr (WithRuns)
            {
                clear |= uint64_t((n >> 24) == 0) << i;
                opaque |= uint64_t((n >> 24) == 255) << i;
            }
        }
        if constexpr (WithRuns)
        {
            writer.Add(base, count, clear, opaque);
        }
    }
    if constexpr (WithRuns)
    {
        writer.Finish(width);
    }
}

// One row of the native form: native[i] = NativePixel(argb[i]) for a regular
// layout; with runs (not null) the row's alpha run table too, in a table
// that ends at runsEnd. wide false takes a pixel at a time (the reference
// the tests hold the wide steps to).
inline void NativeFormsRow(uint32_t* native, uint8_t* runs, const uint8_t* runsEnd, const uint32_t* argb,
                           int width, const NativeLayout& layout, bool wide = true)
{
    const auto row = [&](auto kind)
    {
        constexpr NativeLayout::Wide Kind = decltype(kind)::value;
        if (runs != nullptr)
        {
            NativeFormsRowAs<Kind, true>(native, runs, runsEnd, argb, width, layout);
        }
        else
        {
            NativeFormsRowAs<Kind, false>(native, runs, runsEnd, argb, width, layout);
        }
    };
    using Wide = NativeLayout::Wide;
    if (wide && layout.wide == Wide::Rgb888)
    {
        row(std::integral_constant<Wide, Wide::Rgb888>());
    }
    else if (wide && layout.wide == Wide::Narrow)
    {
        row(std::integral_constant<Wide, Wide::Narrow>());
    }
    else
    {
        row(std::integral_constant<Wide, Wide::None>());
    }
}

} // namespace Tern
