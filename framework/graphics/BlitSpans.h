#pragma once
// The rows of the unscaled blits, several pixels per step where SSE2 is
// there: additive rows of memory images and of surfaces, and copies of native
// pixels. Each row has a one-pixel form (the *Scalar functions) that gives
// the very same values: it draws the ends of rows, serves other CPUs, and is
// what the tests hold the wide steps to.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/graphics/CpuFeatures.h"
#include "framework/graphics/PixelOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KRV_BLIT_SPANS_SSE2 1
#endif

namespace Tern
{

// Whether two rows of bytes share memory: a picture blitted onto itself.
// The one-pixel loops then read what they wrote a step before, which a wide
// step or memcpy would not, so those rows stay one pixel at a time.
inline bool RowsOverlap(const void* a, const void* b, size_t bytes)
{
    const uintptr_t x = reinterpret_cast<uintptr_t>(a);
    const uintptr_t y = reinterpret_cast<uintptr_t>(b);
    return x < y + bytes && y < x + bytes;
}

// ---- Memory images: 8888 destination, 8888 source ----

template <bool White, bool HasAlpha>
inline void AddRowScalar(uint32_t* d, const uint32_t* s, int count, const uint32_t scale[3],
                         const uint8_t* saturation)
{
    for (int i = 0; i < count; ++i)
    {
        d[i] = AddPixelT<White, HasAlpha>(d[i], s[i], scale, saturation);
    }
}

// Source pixels copied over the destination's.
inline void CopyRow(uint32_t* d, const uint32_t* s, int count)
{
    if (count <= 0)
    {
        return;
    }
    if (RowsOverlap(d, s, size_t(count) * sizeof(uint32_t)))
    {
        for (int i = 0; i < count; ++i)
        {
            d[i] = s[i];
        }
        return;
    }
    std::memcpy(d, s, size_t(count) * sizeof(uint32_t));
}

#if defined(KRV_BLIT_SPANS_SSE2)

[[gnu::always_inline]] inline __m128i LoadLanes(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

[[gnu::always_inline]] inline void StoreLanes(void* p, __m128i v)
{
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels).
[[gnu::always_inline]] inline __m128i AlphaLanes(__m128i pixels)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
}

// The additive term of two pixels on 16-bit lanes (blue, green, red, alpha
// each): AddPixelT's channel arithmetic. scale holds the colour's weights
// in the colour lanes; blueLanes is all ones in the blue lanes.
template <bool White, bool HasAlpha>
[[gnu::always_inline]] inline __m128i AddTermLanes(__m128i pixels, __m128i scale, __m128i blueLanes)
{
    if constexpr (White)
    {
        // c x a / 256.
        return _mm_srli_epi16(_mm_mullo_epi16(pixels, AlphaLanes(pixels)), 8);
    }
    const __m128i weighted = _mm_mullo_epi16(pixels, scale); // at most 255 x 255
    if constexpr (!HasAlpha)
    {
        return _mm_srli_epi16(weighted, 8);
    }
    const __m128i alpha = AlphaLanes(pixels);
    // Red and green: k x c x a / 65536 in one product; blue: (k x c / 256)
    // x a / 256.
    const __m128i redGreen = _mm_mulhi_epu16(weighted, alpha);
    const __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(weighted, 8), alpha), 8);
    return _mm_or_si128(_mm_andnot_si128(blueLanes, redGreen), _mm_and_si128(blueLanes, blue));
}

// The additive row's constants, made once per blit.
struct AddRowLanes
{
    __m128i scale;
    __m128i blueLanes;
    __m128i colourBytes;

    explicit AddRowLanes(const uint32_t scale3[3])
    {
        const auto k = [&](int i) { return static_cast<short>(scale3[i]); };
        scale = _mm_set_epi16(0, k(0), k(1), k(2), 0, k(0), k(1), k(2));
        blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        colourBytes = _mm_set1_epi32(0x00FFFFFF);
    }
};

// Each colour channel of four pixels times its alpha / 256, alpha 0: the
// white additive term. On the pixels' own 16-bit halves, no unpacking:
// (blue, red) and (green, alpha) each times (alpha, alpha), then c x a / 256
// put back in its byte.
[[gnu::always_inline]] inline __m128i AlphaScaledQuad(__m128i source)
{
    const __m128i redBlue = _mm_and_si128(source, _mm_set1_epi32(0x00FF00FF));
    const __m128i greenAlpha = _mm_srli_epi16(source, 8);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(greenAlpha, 0xF5), 0xF5);
    return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(redBlue, alpha), 8),
                        _mm_and_si128(_mm_mullo_epi16(greenAlpha, alpha), _mm_set1_epi32(0x0000FF00)));
}

// Four destination pixels plus four sources' additive terms; each colour
// byte saturates as the saturation table does, the alpha stays.
template <bool White, bool HasAlpha>
[[gnu::always_inline]] inline __m128i AddQuad(__m128i dest, __m128i source, const AddRowLanes& lanes)
{
    __m128i term;
    if constexpr (White && !HasAlpha)
    {
        term = source;
    }
    else if constexpr (White)
    {
        return _mm_adds_epu8(dest, AlphaScaledQuad(source));
    }
    else
    {
        const __m128i zero = _mm_setzero_si128();
        term = _mm_packus_epi16(
            AddTermLanes<White, HasAlpha>(_mm_unpacklo_epi8(source, zero), lanes.scale, lanes.blueLanes),
            AddTermLanes<White, HasAlpha>(_mm_unpackhi_epi8(source, zero), lanes.scale, lanes.blueLanes));
    }
    return _mm_adds_epu8(dest, _mm_and_si128(term, lanes.colourBytes));
}

#endif

// The additive blit of one row into a memory image: AddPixelT on each pixel.
template <bool White, bool HasAlpha>
inline void AddRow(uint32_t* d, const uint32_t* s, int count, const uint32_t scale[3],
                   const uint8_t* saturation)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    if (count >= 4 && !RowsOverlap(d, s, size_t(count) * sizeof(uint32_t)))
    {
        const AddRowLanes lanes(scale);
        for (; i + 4 <= count; i += 4)
        {
            StoreLanes(d + i, AddQuad<White, HasAlpha>(LoadLanes(d + i), LoadLanes(s + i), lanes));
        }
    }
#endif
    AddRowScalar<White, HasAlpha>(d + i, s + i, count - i, scale, saturation);
}

// The additive row as a distinct type per case, chosen once per blit.
template <bool White, bool HasAlpha> struct AddRowOp
{
    void operator()(uint32_t* d, const uint32_t* s, int count, const uint32_t scale[3],
                    const uint8_t* saturation) const
    {
        AddRow<White, HasAlpha>(d, s, count, scale, saturation);
    }
};

template <typename Body> inline void WithAddRow(bool white, bool hasAlpha, Body body)
{
    WithAddCase<AddRowOp>(white, hasAlpha, body);
}

// ---- Surfaces: native source pixels into 16- or 32-bit pixels ----

template <typename Pixel, bool White>
inline void AddNativeRowScalar(Pixel* d, const uint32_t* n, int count, const PixelChannel* ch,
                               const uint32_t scale[3])
{
    for (int i = 0; i < count; ++i)
    {
        if constexpr (White)
        {
            StorePixel(d[i], AddNativeSaturated(d[i], n[i], ch));
        }
        else
        {
            StorePixel(d[i], AddNativeScaledSaturated(d[i], n[i], ch, scale));
        }
    }
}

template <typename Pixel> inline void CopyNativeRowScalar(Pixel* d, const uint32_t* n, int count)
{
    for (int i = 0; i < count; ++i)
    {
        StorePixel(d[i], n[i]);
    }
}

#if defined(KRV_BLIT_SPANS_SSE2)
// The low halves of eight native pixels, as a 16-bit surface keeps them.
[[gnu::always_inline]] inline __m128i NarrowNativeLanes(__m128i first, __m128i second)
{
    const __m128i low = _mm_srai_epi32(_mm_slli_epi32(first, 16), 16);
    const __m128i high = _mm_srai_epi32(_mm_slli_epi32(second, 16), 16);
    return _mm_packs_epi32(low, high);
}

[[gnu::always_inline]] inline __m128i NarrowNative(const uint32_t* n)
{
    return NarrowNativeLanes(LoadLanes(n), LoadLanes(n + 4));
}
#endif

// Native pixels copied into a surface row: StorePixel on each.
template <typename Pixel> inline void CopyNativeRow(Pixel* d, const uint32_t* n, int count)
{
    if constexpr (sizeof(Pixel) == 4)
    {
        if (count > 0)
        {
            std::memcpy(d, n, size_t(count) * sizeof(uint32_t));
        }
    }
    else
    {
        int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
        for (; i + 8 <= count; i += 8)
        {
            StoreLanes(d + i, NarrowNative(n + i));
        }
#endif
        CopyNativeRowScalar(d + i, n + i, count - i);
    }
}

// The additive row of a surface: each channel of the destination plus that
// of the native pixel, saturating (White), or plus the native channel
// scaled by the colour's weight. Made once per blit from the surface's
// channels; layouts the wide steps do not serve go one pixel at a time.
template <typename Pixel, bool White> class NativeAddRow
{
public:
    NativeAddRow(const PixelChannel* ch, const uint32_t scale[3])
    {
        for (int c = 0; c < 3; ++c)
        {
            mChannels[c] = ch[c];
            mScale[c] = scale[c];
        }
#if defined(KRV_BLIT_SPANS_SSE2)
        mWide = Prepare();
#endif
    }

    void operator()(Pixel* d, const uint32_t* n, int count) const
    {
        Walk<false>(d, n, count);
    }

    // The row, but a native word of 0 leaves its pixel as it is.
    void AddUnlessZero(Pixel* d, const uint32_t* n, int count) const
    {
        Walk<true>(d, n, count);
    }

    // Whether the rows go several pixels per step (for the tests).
    bool IsWide() const
    {
#if defined(KRV_BLIT_SPANS_SSE2)
        return mWide;
#else
        return false;
#endif
    }

private:
    template <bool SkipZero> void Walk(Pixel* d, const uint32_t* n, int count) const
    {
        int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
        if (mWide)
        {
            const __m128i none = _mm_setzero_si128();
            if constexpr (sizeof(Pixel) == 4)
            {
                for (; i + 4 <= count; i += 4)
                {
                    const __m128i dest = LoadLanes(d + i);
                    const __m128i native = LoadLanes(n + i);
                    __m128i sum = Add32(dest, native);
                    if constexpr (SkipZero)
                    {
                        const __m128i zero = _mm_cmpeq_epi32(native, none);
                        sum = _mm_or_si128(_mm_and_si128(zero, dest), _mm_andnot_si128(zero, sum));
                    }
                    StoreLanes(d + i, sum);
                }
            }
            else
            {
                for (; i + 8 <= count; i += 8)
                {
                    const __m128i dest = LoadLanes(d + i);
                    const __m128i low = LoadLanes(n + i);
                    const __m128i high = LoadLanes(n + i + 4);
                    __m128i sum = Add16(dest, NarrowNativeLanes(low, high));
                    if constexpr (SkipZero)
                    {
                        const __m128i zero =
                            _mm_packs_epi32(_mm_cmpeq_epi32(low, none), _mm_cmpeq_epi32(high, none));
                        sum = _mm_or_si128(_mm_and_si128(zero, dest), _mm_andnot_si128(zero, sum));
                    }
                    StoreLanes(d + i, sum);
                }
            }
        }
#endif
        if constexpr (SkipZero)
        {
            for (; i < count; ++i)
            {
                if (n[i] != 0)
                {
                    AddNativeRowScalar<Pixel, White>(d + i, n + i, 1, mChannels, mScale);
                }
            }
        }
        else
        {
            AddNativeRowScalar<Pixel, White>(d + i, n + i, count - i, mChannels, mScale);
        }
    }

#if defined(KRV_BLIT_SPANS_SSE2)
    // 32-bit surfaces whose channels are whole bytes add bytes; 16-bit ones
    // work channel by channel on 16-bit lanes. Either needs each mask to be
    // its bit count at its shift, as the clamp tables assume.
    bool Prepare()
    {
        alignas(16) int16_t scaleLanes[8] = {};
        uint32_t colourBits = 0;
        for (int c = 0; c < 3; ++c)
        {
            const PixelChannel& ch = mChannels[c];
            const int limit = int(sizeof(Pixel)) * 8;
            if (ch.bits < 1 || ch.bits > 8 || ch.shift < 0 || ch.shift + ch.bits > limit ||
                ch.mask != ((1u << ch.bits) - 1u) << ch.shift || (colourBits & ch.mask) != 0)
            {
                return false;
            }
            colourBits |= ch.mask;
            if constexpr (sizeof(Pixel) == 4)
            {
                if (ch.bits != 8 || ch.shift % 8 != 0)
                {
                    return false;
                }
                scaleLanes[ch.shift / 8] = static_cast<int16_t>(mScale[c]);
                scaleLanes[4 + ch.shift / 8] = static_cast<int16_t>(mScale[c]);
            }
            else
            {
                mMask[c] = _mm_set1_epi16(static_cast<short>(ch.mask));
                mShift[c] = _mm_cvtsi32_si128(ch.shift);
                mMax[c] = _mm_set1_epi16(static_cast<short>((1 << ch.bits) - 1));
                mScaleLanes[c] = _mm_set1_epi16(static_cast<short>(mScale[c]));
            }
        }
        mColourBytes = _mm_set1_epi32(static_cast<int>(colourBits));
        mByteScale = _mm_load_si128(reinterpret_cast<const __m128i*>(scaleLanes));
        return true;
    }

    [[gnu::always_inline]] __m128i Add32(__m128i dest, __m128i native) const
    {
        __m128i term = native;
        if constexpr (!White)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i low =
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(native, zero), mByteScale), 8);
            const __m128i high =
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(native, zero), mByteScale), 8);
            term = _mm_packus_epi16(low, high);
        }
        return _mm_and_si128(_mm_adds_epu8(dest, term), mColourBytes);
    }

    [[gnu::always_inline]] __m128i Add16(__m128i dest, __m128i native) const
    {
        __m128i out = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c)
        {
            const __m128i have = _mm_srl_epi16(_mm_and_si128(dest, mMask[c]), mShift[c]);
            __m128i add = _mm_srl_epi16(_mm_and_si128(native, mMask[c]), mShift[c]);
            if constexpr (!White)
            {
                add = _mm_srli_epi16(_mm_mullo_epi16(add, mScaleLanes[c]), 8);
            }
            const __m128i sum = _mm_min_epi16(_mm_add_epi16(have, add), mMax[c]);
            out = _mm_or_si128(out, _mm_sll_epi16(sum, mShift[c]));
        }
        return out;
    }

    bool mWide = false;
    // 32-bit: the colour bytes, and each byte's weight on 16-bit lanes.
    __m128i mColourBytes = {};
    __m128i mByteScale = {};
    // 16-bit: each channel's mask, shift, largest value and weight.
    __m128i mMask[3] = {};
    __m128i mShift[3] = {};
    __m128i mMax[3] = {};
    __m128i mScaleLanes[3] = {};
#endif
    PixelChannel mChannels[3];
    uint32_t mScale[3];
};

// ---- Nearest-neighbour rows: source pixels gathered by column ----

// A palettised source row read through its colour table, with no test of
// the form per pixel.
struct IndexedRow
{
    const uint8_t* indices;
    const uint32_t* table;
    uint32_t operator[](int i) const { return table[indices[i]]; }
};

// Each gathered source pixel over its destination pixel (BlendOverPixel);
// transparent ones leave it.
template <typename Source>
inline void OverGatherRowScalar(uint32_t* d, const Source& s, const int* columns, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const uint32_t p = s[columns[i]];
        if ((p >> 24) != 0)
        {
            d[i] = BlendOverPixel(d[i], p);
        }
    }
}

// NativeOver of each gathered native pixel into a 32-bit surface row whose
// channels are the three low bytes; opaque ones are copied, transparent ones
// leave the pixel.
template <typename Native>
inline void NativeOverGatherRow888Scalar(uint32_t* d, const Native& n, size_t rowBase, const int* columns,
                                         int count)
{
    for (int i = 0; i < count; ++i)
    {
        const uint32_t p = n[rowBase + size_t(columns[i])];
        const uint32_t alpha = p >> 24;
        if (alpha == 255)
        {
            d[i] = p;
        }
        else if (alpha != 0)
        {
            const uint32_t keep = 256 - alpha;
            const uint32_t v = d[i];
            d[i] = p + ((((v & 0xFF0000u) * keep) >> 8) & 0xFF0000u) +
                   ((((v & 0xFF00u) * keep) >> 8) & 0xFF00u) + (((v & 0xFFu) * keep) >> 8);
        }
    }
}

#if defined(KRV_BLIT_SPANS_SSE2)

template <typename Source>
[[gnu::always_inline]] inline __m128i GatherQuad(const Source& s, const int* columns)
{
    return _mm_set_epi32(static_cast<int>(s[columns[3]]), static_cast<int>(s[columns[2]]),
                         static_cast<int>(s[columns[1]]), static_cast<int>(s[columns[0]]));
}

// MixChannels of two pixels on 16-bit lanes with the source's alpha as the
// weight: red and green round the sum, blue its two terms apart.
[[gnu::always_inline]] inline __m128i MixOpaqueLanes(__m128i dest, __m128i source, __m128i blueLanes)
{
    const __m128i f = AlphaLanes(source);
    const __m128i kept = _mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), f));
    const __m128i given = _mm_mullo_epi16(source, f);
    // Both sums stay within 255 x 256, so the 16-bit lanes hold them.
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(kept, given), 8);
    const __m128i apart = _mm_add_epi16(_mm_srli_epi16(kept, 8), _mm_srli_epi16(given, 8));
    return _mm_or_si128(_mm_andnot_si128(blueLanes, sum), _mm_and_si128(blueLanes, apart));
}

// Four sources over four opaque destinations: BlendOverPixel's opaque case,
// which a transparent source leaves unchanged as well.
[[gnu::always_inline]] inline __m128i OverOpaqueQuad(__m128i dest, __m128i source)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i low =
        MixOpaqueLanes(_mm_unpacklo_epi8(dest, zero), _mm_unpacklo_epi8(source, zero), blueLanes);
    const __m128i high =
        MixOpaqueLanes(_mm_unpackhi_epi8(dest, zero), _mm_unpackhi_epi8(source, zero), blueLanes);
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Four native pixels over four 888 pixels: NativeOver, the destination's
// channels kept by 256 - alpha plus the native word, clear sources too.
[[gnu::always_inline]] inline __m128i NativeOverSumQuad888(__m128i dest, __m128i native)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi16(256);
    const __m128i lowKeep = _mm_sub_epi16(all, AlphaLanes(_mm_unpacklo_epi8(native, zero)));
    const __m128i highKeep = _mm_sub_epi16(all, AlphaLanes(_mm_unpackhi_epi8(native, zero)));
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), lowKeep), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), highKeep), 8);
    const __m128i kept = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
    return _mm_add_epi32(native, kept);
}

// Four native pixels over four 888 pixels: the destination's channels kept
// by 256 - alpha, plus the native word; transparent sources leave the pixel.
[[gnu::always_inline]] inline __m128i NativeOverQuad888(__m128i dest, __m128i native)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i blended = NativeOverSumQuad888(dest, native);
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(native, 24), zero);
    return _mm_or_si128(_mm_and_si128(clear, dest), _mm_andnot_si128(clear, blended));
}

#endif

// BlendOverOpaque on each pixel, four at a time where the rows do not share
// memory.
inline void OverOpaqueRow(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    if (count >= 4 && !RowsOverlap(d, s, size_t(count) * sizeof(uint32_t)))
    {
        for (; i + 4 <= count; i += 4)
        {
            StoreLanes(d + i, OverOpaqueQuad(LoadLanes(d + i), LoadLanes(s + i)));
        }
    }
#endif
    for (; i < count; ++i)
    {
        d[i] = BlendOverOpaque(d[i], s[i]);
    }
}

// The white normal row of a nearest-neighbour stretch into a memory image:
// OverGatherRowScalar's pixels, four at a time where the destination is
// opaque. A source that is the destination itself goes one pixel at a time
// so each read sees the writes before it.
template <typename Source>
inline void OverGatherRow(uint32_t* d, const Source& s, const int* columns, int count, bool sameImage)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    if (!sameImage)
    {
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= count; i += 4)
        {
            const __m128i dest = LoadLanes(d + i);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dest, alphaBits), alphaBits)) != 0xFFFF)
            {
                OverGatherRowScalar(d + i, s, columns + i, 4);
                continue;
            }
            const __m128i source = GatherQuad(s, columns + i);
            // Clear runs of the picture leave the destination.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, alphaBits), _mm_setzero_si128())) !=
                0xFFFF)
            {
                StoreLanes(d + i, OverOpaqueQuad(dest, source));
            }
        }
    }
#else
    (void)sameImage;
#endif
    OverGatherRowScalar(d + i, s, columns + i, count - i);
}

#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
// NativeOverGatherRow888's whole steps of eight: all opaque copied, all
// clear skipped, the rest four at a time; returns how many pixels it did.
template <typename Native>
[[gnu::target("avx2")]] inline int NativeOverGatherRow888Avx2(uint32_t* d, const Native& n, size_t rowBase,
                                                              const int* columns, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const int* c = columns + i;
        auto at = [&](int k) { return static_cast<int>(n[rowBase + size_t(c[k])]); };
        const __m256i native = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
        const __m256i alpha = _mm256_srli_epi32(native, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), native);
        }
        else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) != -1)
        {
            const __m128i low = _mm256_castsi256_si128(native);
            const __m128i high = _mm256_extracti128_si256(native, 1);
            StoreLanes(d + i, NativeOverQuad888(LoadLanes(d + i), low));
            StoreLanes(d + i + 4, NativeOverQuad888(LoadLanes(d + i + 4), high));
        }
    }
    return i;
}
#endif

// The white normal row of a nearest-neighbour stretch into an 888 surface.
template <typename Native>
inline void NativeOverGatherRow888(uint32_t* d, const Native& n, size_t rowBase, const int* columns,
                                   int count)
{
    int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
    if (HasAvx2())
    {
        i = NativeOverGatherRow888Avx2(d, n, rowBase, columns, count);
    }
#endif
#if defined(KRV_BLIT_SPANS_SSE2)
    for (; i + 4 <= count; i += 4)
    {
        const int* c = columns + i;
        const __m128i native = _mm_set_epi32(
            static_cast<int>(n[rowBase + size_t(c[3])]), static_cast<int>(n[rowBase + size_t(c[2])]),
            static_cast<int>(n[rowBase + size_t(c[1])]), static_cast<int>(n[rowBase + size_t(c[0])]));
        // Opaque runs of the picture are copied, clear ones skipped.
        const __m128i alpha = _mm_srli_epi32(native, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF)
        {
            StoreLanes(d + i, native);
        }
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF)
        {
            StoreLanes(d + i, NativeOverQuad888(LoadLanes(d + i), native));
        }
    }
#endif
    NativeOverGatherRow888Scalar(d + i, n, rowBase, columns + i, count - i);
}

// Whether a 32-bit surface's channels are the three low bytes, in any order.
inline bool IsLowBytes888(const PixelChannel* ch)
{
    uint32_t seen = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t mask = ch[c].mask;
        if ((mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u) || (seen & mask) != 0)
        {
            return false;
        }
        seen |= mask;
    }
    return true;
}

} // namespace Tern
