#pragma once
// Four pixels at a time: the point-sampled span fillers' shading on 32-bit
// lanes, giving the very values of the one-pixel operations in TriPixelOps.h.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tern
{

#if defined(__SSE2__)
#define KRV_TRI_QUADS 1

typedef __m128i TriQuad;

[[gnu::always_inline]] inline TriQuad LoadTriQuad(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

[[gnu::always_inline]] inline void StoreTriQuad(uint32_t* p, TriQuad q)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
}

[[gnu::always_inline]] inline TriQuad TriQuadOf(uint32_t t0, uint32_t t1, uint32_t t2, uint32_t t3)
{
    return _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                         static_cast<int>(t0));
}

[[gnu::always_inline]] inline TriQuad TriQuadSplat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int>(value));
}

// mask ? yes : no, lane by lane.
[[gnu::always_inline]] inline TriQuad SelectTriQuad(TriQuad mask, TriQuad yes, TriQuad no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Lanes whose value is at least `limit` (both below 2^31).
[[gnu::always_inline]] inline TriQuad AtLeastLanes(TriQuad value, uint32_t limit)
{
    return _mm_cmpgt_epi32(value, _mm_set1_epi32(static_cast<int>(limit) - 1));
}

[[gnu::always_inline]] inline int TriQuadMask(TriQuad mask)
{
    return _mm_movemask_ps(_mm_castsi128_ps(mask));
}

// Products of 32-bit lanes that each hold a value below 2^15.
[[gnu::always_inline]] inline TriQuad MulSmallLanes(TriQuad a, TriQuad b)
{
    return _mm_madd_epi16(a, b);
}

// n / x rounded down on each lane, for n < 2^17 and 1 <= x <= 256: the
// correctly rounded float quotient lies less than 1 / x from n / x, so it
// never reaches the next integer.
[[gnu::always_inline]] inline TriQuad DivideLanes(TriQuad n, TriQuad x)
{
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(x)));
}

// Each 32-bit lane's alpha (0..255) copied into the four 16-bit channel lanes
// of its pixel, for the pixels unpacked from the low or the high half.
[[gnu::always_inline]] inline __m128i SpreadAlphaLow(TriQuad a)
{
    const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    return _mm_unpacklo_epi32(pairs, pairs);
}

[[gnu::always_inline]] inline __m128i SpreadAlphaHigh(TriQuad a)
{
    const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    return _mm_unpackhi_epi32(pairs, pairs);
}

// Every channel of four words times the channel of `factors` (0..255 each,
// one 0xAARRGGBB word for all four), shifted down by 8: the texel modulate.
[[gnu::always_inline]] inline TriQuad ModulateTriQuad(TriQuad words, uint32_t factors)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(words, zero), f), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(words, zero), f), 8);
    return _mm_packus_epi16(low, high);
}

// BlendPixel888 on four lanes; a holds each lane's alpha 0..255.
[[gnu::always_inline]] inline TriQuad BlendTriQuad888(TriQuad color, TriQuad a, TriQuad dest)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i aLow = SpreadAlphaLow(a);
    const __m128i aHigh = SpreadAlphaHigh(a);
    const __m128i low = _mm_add_epi16(
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(color, zero), aLow), 8),
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), _mm_sub_epi16(full, aLow)), 8));
    const __m128i high = _mm_add_epi16(
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(color, zero), aHigh), 8),
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), _mm_sub_epi16(full, aHigh)), 8));
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// BlendPremultipliedPixel888 on four lanes: the colour's channels already
// carry a; the sum is a 32-bit add, as in the one-pixel step.
[[gnu::always_inline]] inline TriQuad BlendPremultipliedTriQuad888(TriQuad color, TriQuad a, TriQuad dest)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), SpreadAlphaLow(a));
    const __m128i keepHigh = _mm_sub_epi16(_mm_set1_epi16(255), SpreadAlphaHigh(a));
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), keep), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), keepHigh), 8);
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i scaled = _mm_and_si128(_mm_packus_epi16(low, high), rgb);
    return _mm_or_si128(_mm_add_epi32(_mm_and_si128(color, rgb), scaled),
                        _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// One channel of BlendTerms8888: (the destination's share + term) / x, held
// to 255.
[[gnu::always_inline]] inline TriQuad BlendChannel8888(TriQuad dc, TriQuad dA, TriQuad inv, TriQuad term,
                                                       TriQuad x)
{
    const __m128i kept = MulSmallLanes(_mm_srli_epi32(MulSmallLanes(dc, dA), 8), inv);
    const __m128i q = DivideLanes(_mm_add_epi32(kept, term), x);
    const __m128i top = _mm_set1_epi32(255);
    return SelectTriQuad(_mm_cmpgt_epi32(q, top), top, q);
}

// BlendTriQuad8888 where every destination alpha is 255 and every a at
// least 1, as on an opaque screen: the output alpha X is then 256, so each
// quotient is a shift, and the channel sums split into two bytes' worth:
// ((d * 255 >> 8) * (256 - a) >> 8) + the source's share, on 16-bit lanes.
template <bool Premultiplied>
[[gnu::always_inline]] inline TriQuad BlendOverOpaqueTriQuad8888(TriQuad color, TriQuad a, TriQuad dest)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i n256 = _mm_set1_epi16(256);
    auto half = [&](__m128i c, __m128i d, __m128i spread) __attribute__((always_inline))
    {
        const __m128i opaqueDest = _mm_srli_epi16(_mm_mullo_epi16(d, full), 8);
        const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(opaqueDest, _mm_sub_epi16(n256, spread)), 8);
        const __m128i term = Premultiplied ? c : _mm_srli_epi16(_mm_mullo_epi16(c, spread), 8);
        return _mm_add_epi16(kept, term);
    };
    const __m128i low =
        half(_mm_unpacklo_epi8(color, zero), _mm_unpacklo_epi8(dest, zero), SpreadAlphaLow(a));
    const __m128i high =
        half(_mm_unpackhi_epi8(color, zero), _mm_unpackhi_epi8(dest, zero), SpreadAlphaHigh(a));
    // The saturating pack is the hold to 255.
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// BlendPixel8888 (straight colour) or BlendPremultipliedPixel8888 on four
// lanes: the colour over the destination's alpha.
template <bool Premultiplied>
[[gnu::always_inline]] inline TriQuad BlendTriQuad8888(TriQuad color, TriQuad a, TriQuad dest)
{
    const __m128i opaqueDest = _mm_cmpeq_epi32(_mm_srli_epi32(dest, 24), _mm_set1_epi32(255));
    const __m128i someAlpha = _mm_cmpgt_epi32(a, _mm_setzero_si128());
    if (TriQuadMask(_mm_and_si128(opaqueDest, someAlpha)) == 0xF)
    {
        return BlendOverOpaqueTriQuad8888<Premultiplied>(color, a, dest);
    }
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i n256 = _mm_set1_epi32(256);
    const __m128i dA = _mm_srli_epi32(dest, 24);
    const __m128i inv = _mm_sub_epi32(n256, a);
    const __m128i x = _mm_sub_epi32(n256, _mm_srli_epi32(MulSmallLanes(_mm_sub_epi32(n256, dA), inv), 8));
    // Nothing over nothing (x == 0) keeps the pixel; divide by 1 there.
    const __m128i none = _mm_cmpeq_epi32(x, _mm_setzero_si128());
    const __m128i divisor = _mm_sub_epi32(x, none);
    auto channel = [&](int shift) __attribute__((always_inline))
    {
        const __m128i sc = _mm_and_si128(_mm_srli_epi32(color, shift), byte);
        const __m128i dc = _mm_and_si128(_mm_srli_epi32(dest, shift), byte);
        const __m128i term = _mm_slli_epi32(Premultiplied ? sc : _mm_srli_epi32(MulSmallLanes(sc, a), 8), 8);
        return BlendChannel8888(dc, dA, inv, term, divisor);
    };
    const __m128i r = channel(16);
    const __m128i g = channel(8);
    const __m128i b = channel(0);
    const __m128i out = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(_mm_sub_epi32(x, _mm_set1_epi32(1)), 24), _mm_slli_epi32(r, 16)),
        _mm_or_si128(_mm_slli_epi32(g, 8), b));
    return SelectTriQuad(none, dest, out);
}

// Four 16-bit pixels in the low halves of 32-bit lanes.
[[gnu::always_inline]] inline TriQuad LoadTriQuad16(const uint16_t* p)
{
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

[[gnu::always_inline]] inline void StoreTriQuad16(uint16_t* p, TriQuad q)
{
    // Sign-extended first, so the saturating pack keeps every low half.
    const __m128i extended = _mm_srai_epi32(_mm_slli_epi32(q, 16), 16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(extended, extended));
}

// TriPixel16's operations on four lanes, each pixel in a lane's low half.
template <int GreenBits> struct TriQuad16
{
    static constexpr int kGreenShift = 5;
    static constexpr int kRedShift = 5 + GreenBits;
    static constexpr uint32_t kGreenMax = (1u << GreenBits) - 1;

    static TriQuad Channel(TriQuad words, int shift, uint32_t mask)
    {
        return _mm_and_si128(_mm_srli_epi32(words, shift), _mm_set1_epi32(static_cast<int>(mask)));
    }

    static TriQuad Pack(TriQuad r, TriQuad g, TriQuad b)
    {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, kRedShift), _mm_slli_epi32(g, kGreenShift)), b);
    }

    // TriPixel16::Opaque: each channel's top bits.
    static TriQuad Opaque(TriQuad color)
    {
        return Pack(Channel(color, 19, 0x1F), Channel(color, 16 - GreenBits, kGreenMax),
                    Channel(color, 3, 0x1F));
    }

    // TriPixel16::ScaleDest: each channel keeps ((255 - a) >> 3) / 32.
    static TriQuad ScaleDest(TriQuad dest, TriQuad a)
    {
        const __m128i inv = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(255), a), 3);
        auto keep = [&](TriQuad c) { return _mm_srli_epi32(MulSmallLanes(c, inv), 5); };
        return Pack(keep(Channel(dest, kRedShift, 0x1F)), keep(Channel(dest, kGreenShift, kGreenMax)),
                    keep(Channel(dest, 0, 0x1F)));
    }

    // TriPixel16::Blend: a straight colour weighted by a; the sum is one add,
    // as in the one-pixel step.
    static TriQuad Blend(TriQuad color, TriQuad a, TriQuad dest)
    {
        auto weigh = [&](int shift)
        { return _mm_srli_epi32(MulSmallLanes(Channel(color, shift, 0xFF), a), 8); };
        const TriQuad source = Pack(_mm_srli_epi32(weigh(16), 3), _mm_srli_epi32(weigh(8), 8 - GreenBits),
                                    _mm_srli_epi32(weigh(0), 3));
        return _mm_and_si128(_mm_add_epi32(source, ScaleDest(dest, a)), _mm_set1_epi32(0xFFFF));
    }

    static TriQuad BlendPremultiplied(TriQuad color, TriQuad a, TriQuad dest)
    {
        return _mm_and_si128(_mm_add_epi32(Opaque(color), ScaleDest(dest, a)), _mm_set1_epi32(0xFFFF));
    }
};

// BilinearSampleWith for a sample whose four texels lie inside the texture:
// the four weights and the channel sums each in one pass of 16-bit lanes.
[[gnu::always_inline]] inline uint32_t BilinearSampleInside(const uint32_t* bits, int32_t width, uint32_t u,
                                                            uint32_t v)
{
    const uint32_t su = u - 0x8000u;
    const uint32_t sv = v - 0x8000u;
    const uint32_t fu = su & 0xFFFF0000u;
    const uint32_t fv = sv & 0xFFFF0000u;
    const uint32_t* top =
        bits + (ptrdiff_t(static_cast<int32_t>(fv) >> 16) * width + (static_cast<int32_t>(fu) >> 16));
    // t00, t10, t01, t11
    const __m128i texels = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + width)));
    const uint32_t ku = ((su - fu) & 0xFFFE) + 1;
    const uint32_t kv = ((sv - fv) & 0xFFFE) + 1;
    const __m128i zero = _mm_setzero_si128();
    // Both factors below 2^16: each product's top half is the >> 16.
    const __m128i across = _mm_set1_epi32(static_cast<int>((65536 - ku) | (ku << 16)));
    const uint32_t above = (65536 - kv) * 0x10001u;
    const uint32_t below = kv * 0x10001u;
    const __m128i down = _mm_set_epi32(0, 0, static_cast<int>(below), static_cast<int>(above));
    const __m128i alphas = _mm_packs_epi32(_mm_srli_epi32(texels, 24), zero);
    // w00, w10, w01, w11, then zeros; each at most 255.
    const __m128i weights = _mm_mulhi_epu16(_mm_mulhi_epu16(across, down), alphas);
    const __m128i pairs = _mm_unpacklo_epi16(weights, weights);
    const __m128i first = _mm_unpacklo_epi32(pairs, pairs);  // w00 x4, w10 x4
    const __m128i second = _mm_unpackhi_epi32(pairs, pairs); // w01 x4, w11 x4
    // Every channel sum stays below 2^16.
    const __m128i products = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), first),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), second));
    const __m128i sums = _mm_add_epi16(products, _mm_srli_si128(products, 8));
    const __m128i channels = _mm_packus_epi16(_mm_srli_epi16(sums, 8), zero);
    const uint32_t alpha =
        static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_sad_epu8(_mm_packus_epi16(weights, zero), zero)));
    return ((alpha & 0xFF) << 24) | (static_cast<uint32_t>(_mm_cvtsi128_si32(channels)) & 0x00FFFFFFu);
}

#endif

} // namespace Tern
