#pragma once
// Rows of native source pixels blended into locked surface rows several
// pixels per step: the plain blend (NativeOver) and the tinted ones
// (TintNative, TintNativeOver), for 32-bit surfaces whose channels are the
// three low bytes and 16-bit surfaces whose channels are contiguous masks.
// Each row's one-pixel form is made of PixelOps' functions: it draws the
// ends of rows and the layouts the wide steps do not serve, and is what the
// tests hold the wide steps to.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/PixelOps.h"

namespace Tern
{

// a x colourAlpha / 255 for a and colourAlpha of 0..255: how much of a
// tinted source shows.
inline uint32_t ShownAlpha(uint32_t alpha, uint32_t colorAlpha)
{
    return alpha * colorAlpha / 255;
}

#if defined(KRV_BLIT_SPANS_SSE2)

// ShownAlpha on 16-bit lanes: t / 255 as (t + 1 + t / 256) / 256, exact for
// every t up to 255 x 255.
[[gnu::always_inline]] inline __m128i ShownAlphaLanes(__m128i alpha, __m128i colorAlpha)
{
    const __m128i t = _mm_mullo_epi16(alpha, colorAlpha);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
}

// The alpha bytes of eight native pixels on 16-bit lanes.
[[gnu::always_inline]] inline __m128i NativeAlphaLanes(__m128i low, __m128i high)
{
    return _mm_packs_epi32(_mm_srli_epi32(low, 24), _mm_srli_epi32(high, 24));
}

#endif

// A 16-bit surface's channels on 16-bit lanes: each one's mask, shift and
// largest value. Ready when every mask is its bit count (1..8) at its shift
// inside the pixel and no two share a bit.
struct NarrowChannelLanes
{
    bool ready = false;
#if defined(KRV_BLIT_SPANS_SSE2)
    __m128i mask[3] = {};
    __m128i shift[3] = {};
    __m128i low[3] = {};

    explicit NarrowChannelLanes(const PixelChannel* ch)
    {
        uint32_t seen = 0;
        for (int c = 0; c < 3; ++c)
        {
            if (ch[c].bits < 1 || ch[c].bits > 8 || ch[c].shift < 0 || ch[c].shift + ch[c].bits > 16 ||
                ch[c].mask != ((1u << ch[c].bits) - 1u) << ch[c].shift || (seen & ch[c].mask) != 0)
            {
                return;
            }
            seen |= ch[c].mask;
            mask[c] = _mm_set1_epi16(static_cast<short>(ch[c].mask));
            shift[c] = _mm_cvtsi32_si128(ch[c].shift);
            low[c] = _mm_set1_epi16(static_cast<short>((1 << ch[c].bits) - 1));
        }
        ready = true;
    }

    // Channel c of eight pixels as 0 .. 2^bits - 1.
    [[gnu::always_inline]] __m128i Value(__m128i pixels, int c) const
    {
        return _mm_srl_epi16(_mm_and_si128(pixels, mask[c]), shift[c]);
    }

    // A sum of channel products s: its bits 8 .. 8 + bits - 1 (s x 2^shift /
    // 256 cut to the mask), put back at the channel's place.
    [[gnu::always_inline]] __m128i Place(__m128i s, int c) const
    {
        return _mm_sll_epi16(_mm_and_si128(_mm_srli_epi16(s, 8), low[c]), shift[c]);
    }
#else
    explicit NarrowChannelLanes(const PixelChannel*) {}
#endif
};

// Whether the wide steps serve rows of Pixel on these channels.
template <typename Pixel> inline bool HasWideRows(const PixelChannel* ch)
{
#if defined(KRV_BLIT_SPANS_SSE2)
    if constexpr (sizeof(Pixel) == 4)
    {
        return IsLowBytes888(ch);
    }
    else
    {
        return NarrowChannelLanes(ch).ready;
    }
#else
    (void)ch;
    return false;
#endif
}

// The walk every row below shares: Row's Wide(d, n, step) for steps of
// four 32-bit or eight 16-bit pixels, then of four 16-bit ones, and its
// One(pixel, native) for the rest and for rows the wide steps do not serve.
template <typename Pixel, typename Row> class SurfaceRowWalk
{
public:
    void operator()(Pixel* d, const uint32_t* n, int count) const
    {
        const Row& row = static_cast<const Row&>(*this);
        int i = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
        if (row.IsWide())
        {
            constexpr int kWide = sizeof(Pixel) == 4 ? 4 : 8;
            for (; i + kWide <= count; i += kWide)
            {
                row.Wide(d + i, n + i, kWide);
            }
            if constexpr (sizeof(Pixel) == 2)
            {
                for (; i + 4 <= count; i += 4)
                {
                    row.Wide(d + i, n + i, 4);
                }
            }
        }
#endif
        for (; i < count; ++i)
        {
            row.One(d[i], n[i]);
        }
    }
};

#if defined(KRV_BLIT_SPANS_SSE2)
// Loads four or eight 16-bit pixels, and the native words under them (the
// first four twice when there are four).
[[gnu::always_inline]] inline __m128i LoadNarrow(const uint16_t* d, int count)
{
    return count == 8 ? LoadLanes(d) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
}

[[gnu::always_inline]] inline void StoreNarrow(uint16_t* d, __m128i pixels, int count)
{
    if (count == 8)
    {
        StoreLanes(d, pixels);
    }
    else
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), pixels);
    }
}

[[gnu::always_inline]] inline __m128i HighNatives(const uint32_t* n, __m128i low, int count)
{
    return count == 8 ? LoadLanes(n + 4) : low;
}
#endif

// NativeOver of each native pixel into its surface pixel; with SkipClear a
// clear source (alpha 0) leaves the pixel as it is.
template <typename Pixel, bool SkipClear>
class NativeOverRow : public SurfaceRowWalk<Pixel, NativeOverRow<Pixel, SkipClear>>
{
public:
    explicit NativeOverRow(const PixelChannel* ch) : mLanes(ch)
    {
        for (int c = 0; c < 3; ++c)
        {
            mChannels[c] = ch[c];
        }
        mWide = HasWideRows<Pixel>(ch);
    }

    void One(Pixel& pixel, uint32_t native) const
    {
        if (!SkipClear || (native >> 24) != 0)
        {
            StorePixel(pixel, NativeOver(pixel, native, mChannels));
        }
    }

    bool IsWide() const { return mWide; }

#if defined(KRV_BLIT_SPANS_SSE2)
    [[gnu::always_inline]] void Wide(Pixel* d, const uint32_t* n, int step) const
    {
        // Opaque sources blend to the native word itself; with SkipClear
        // clear ones leave the pixels.
        if constexpr (sizeof(Pixel) == 4)
        {
            const __m128i native = LoadLanes(n);
            const __m128i alpha = _mm_srli_epi32(native, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF)
            {
                StoreLanes(d, native);
            }
            else if (!SkipClear)
            {
                StoreLanes(d, NativeOverSumQuad888(LoadLanes(d), native));
            }
            else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF)
            {
                StoreLanes(d, NativeOverQuad888(LoadLanes(d), native));
            }
        }
        else
        {
            const __m128i low = LoadLanes(n);
            const __m128i high = HighNatives(n, low, step);
            const __m128i alpha = NativeAlphaLanes(low, high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_set1_epi16(255))) == 0xFFFF)
            {
                StoreNarrow(d, NarrowNativeLanes(low, high), step);
                return;
            }
            if (SkipClear && _mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_setzero_si128())) == 0xFFFF)
            {
                return;
            }
            const __m128i dest = LoadNarrow(d, step);
            const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
            __m128i kept = _mm_setzero_si128();
            for (int c = 0; c < 3; ++c)
            {
                kept = _mm_or_si128(kept, mLanes.Place(_mm_mullo_epi16(mLanes.Value(dest, c), keep), c));
            }
            __m128i out = _mm_add_epi16(NarrowNativeLanes(low, high), kept);
            if constexpr (SkipClear)
            {
                const __m128i clear = _mm_cmpeq_epi16(alpha, _mm_setzero_si128());
                out = _mm_or_si128(_mm_and_si128(clear, dest), _mm_andnot_si128(clear, out));
            }
            StoreNarrow(d, out, step);
        }
    }
#endif

private:
    NarrowChannelLanes mLanes;
    PixelChannel mChannels[3];
    bool mWide = false;
};

// How a tinted row meets the destination.
enum class TintBlend
{
    // TintNative: opaque sources under a colour of alpha 255.
    Replace,
    // TintNativeOver keeping 256 - ShownAlpha of the destination.
    Over,
    // Over, but a source that shows nothing leaves the pixel.
    OverShown,
};

// The native pixels tinted by tint (AlphaWeightedChannels of the colour)
// into their surface pixels.
template <typename Pixel, TintBlend Blend> class TintRow : public SurfaceRowWalk<Pixel, TintRow<Pixel, Blend>>
{
public:
    TintRow(const PixelChannel* ch, const uint32_t tint[3], uint32_t colorAlpha)
        : mLanes(ch), mColorAlpha(colorAlpha)
    {
        for (int c = 0; c < 3; ++c)
        {
            mChannels[c] = ch[c];
            mTint[c] = tint[c];
        }
        mWide = HasWideRows<Pixel>(ch);
#if defined(KRV_BLIT_SPANS_SSE2)
        if (mWide)
        {
            alignas(16) int16_t byteTint[8] = {};
            for (int c = 0; c < 3; ++c)
            {
                mTintLanes[c] = _mm_set1_epi16(static_cast<short>(tint[c]));
                if constexpr (sizeof(Pixel) == 4)
                {
                    byteTint[ch[c].shift / 8] = static_cast<int16_t>(tint[c]);
                    byteTint[4 + ch[c].shift / 8] = static_cast<int16_t>(tint[c]);
                }
            }
            mByteTint = _mm_load_si128(reinterpret_cast<const __m128i*>(byteTint));
            mColorAlphaLanes = _mm_set1_epi16(static_cast<short>(colorAlpha));
        }
#endif
    }

    void One(Pixel& pixel, uint32_t native) const
    {
        if constexpr (Blend == TintBlend::Replace)
        {
            StorePixel(pixel, TintNative(native, mChannels, mTint));
        }
        else
        {
            const uint32_t shown = ShownAlpha(native >> 24, mColorAlpha);
            if (Blend == TintBlend::Over || shown != 0)
            {
                StorePixel(pixel, TintNativeOver(pixel, native, mChannels, mTint, 256 - shown));
            }
        }
    }

    bool IsWide() const
    {
        return mWide;
    }

#if defined(KRV_BLIT_SPANS_SSE2)
    // Two 888 pixels on 16-bit lanes: the tinted bytes plus the kept ones,
    // each sum's high byte; keep is 256 - shown.
    [[gnu::always_inline]] __m128i Pair888(__m128i dest, __m128i native, __m128i keep) const
    {
        const __m128i given = _mm_mullo_epi16(native, mByteTint);
        if constexpr (Blend == TintBlend::Replace)
        {
            return _mm_srli_epi16(given, 8);
        }
        return _mm_srli_epi16(_mm_add_epi16(given, _mm_mullo_epi16(dest, keep)), 8);
    }

    [[gnu::always_inline]] void Wide(Pixel* d, const uint32_t* n, int step) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i all = _mm_set1_epi16(256);
        if constexpr (Blend == TintBlend::OverShown)
        {
            // Clear sources show nothing.
            const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(LoadLanes(n), 24), zero);
            const bool allClear =
                sizeof(Pixel) == 4 || step == 4
                    ? _mm_movemask_epi8(clear) == 0xFFFF
                    : (_mm_movemask_epi8(clear) &
                       _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(LoadLanes(n + 4), 24), zero))) ==
                          0xFFFF;
            if (allClear)
            {
                return;
            }
        }
        if constexpr (sizeof(Pixel) == 4)
        {
            const __m128i native = LoadLanes(n);
            const __m128i dest = LoadLanes(d);
            const __m128i nLow = _mm_unpacklo_epi8(native, zero);
            const __m128i nHigh = _mm_unpackhi_epi8(native, zero);
            const __m128i shownLow = ShownAlphaLanes(AlphaLanes(nLow), mColorAlphaLanes);
            const __m128i shownHigh = ShownAlphaLanes(AlphaLanes(nHigh), mColorAlphaLanes);
            __m128i out = _mm_packus_epi16(
                Pair888(_mm_unpacklo_epi8(dest, zero), nLow, _mm_sub_epi16(all, shownLow)),
                Pair888(_mm_unpackhi_epi8(dest, zero), nHigh, _mm_sub_epi16(all, shownHigh)));
            out = _mm_and_si128(out, _mm_set1_epi32(0x00FFFFFF));
            if constexpr (Blend == TintBlend::OverShown)
            {
                const __m128i unseen =
                    _mm_packs_epi16(_mm_cmpeq_epi16(shownLow, zero), _mm_cmpeq_epi16(shownHigh, zero));
                out = _mm_or_si128(_mm_and_si128(unseen, dest), _mm_andnot_si128(unseen, out));
            }
            StoreLanes(d, out);
        }
        else
        {
            const __m128i low = LoadLanes(n);
            const __m128i high = HighNatives(n, low, step);
            const __m128i dest = LoadNarrow(d, step);
            const __m128i native = NarrowNativeLanes(low, high);
            const __m128i shown = ShownAlphaLanes(NativeAlphaLanes(low, high), mColorAlphaLanes);
            const __m128i keep = _mm_sub_epi16(all, shown);
            __m128i out = zero;
            for (int c = 0; c < 3; ++c)
            {
                __m128i sum = _mm_mullo_epi16(mLanes.Value(native, c), mTintLanes[c]);
                if constexpr (Blend != TintBlend::Replace)
                {
                    sum = _mm_add_epi16(sum, _mm_mullo_epi16(mLanes.Value(dest, c), keep));
                }
                out = _mm_or_si128(out, mLanes.Place(sum, c));
            }
            if constexpr (Blend == TintBlend::OverShown)
            {
                const __m128i unseen = _mm_cmpeq_epi16(shown, zero);
                out = _mm_or_si128(_mm_and_si128(unseen, dest), _mm_andnot_si128(unseen, out));
            }
            StoreNarrow(d, out, step);
        }
    }

#endif

private:
#if defined(KRV_BLIT_SPANS_SSE2)
    __m128i mTintLanes[3] = {};
    __m128i mByteTint = {};
    __m128i mColorAlphaLanes = {};
#endif

    NarrowChannelLanes mLanes;
    PixelChannel mChannels[3];
    uint32_t mTint[3];
    uint32_t mColorAlpha;
    bool mWide = false;
};

} // namespace Tern
