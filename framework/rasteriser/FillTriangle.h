/*
 * Fills triangles span by span, with one compiled variant for each mix of pixel format and
 * features. A TriSpanFiller holds the target, texture and colour; its Row takes one span with
 * start values and steps per pixel, and shades it. FillTriangleMember passes a filler to the
 * triangle walk, while FillTrianglePair draws two triangles from ready runs, or one by one if
 * there are none. Interpolated values are 16.16 fixed point, held unsigned so that they wrap.
 * ShadeQuad repeats the rules of ShadeSample on four pixels, so the two have to change together.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/PixelFormat.h"
#include "framework/rasteriser/TriClip.h"
#include "framework/rasteriser/TriColor.h"
#include "framework/rasteriser/TriEdgeWalker.h"
#include "framework/rasteriser/TriPairRuns.h"
#include "framework/rasteriser/TriPixelOps.h"
#include "framework/rasteriser/TriPixelQuad.h"
#include "framework/rasteriser/TriSampler.h"
#include "framework/rasteriser/TriTexture.h"

namespace Tern
{

// The span fillers. Every member of the family is this one template over the
// destination format and the triangle's features; the per-format pieces are
// the pixel operations of TriPixelOps.h.

template <int Format> struct TriFormatTraits
{
    // 8888 and any unlisted code
    using Pixel = uint32_t;
    // A tinted word arrives with its top byte empty, so alpha is set here: 0x00102030 is stored as
    // 0xFF102030.
    static uint32_t Opaque(uint32_t color) { return color | 0xFF000000u; }
    // The channels come in as clamped 16.16 values, not as bytes.
    static uint32_t OpaqueChannels(uint32_t r, uint32_t g, uint32_t b) { return PackChannels8888(r, g, b); }
    static uint32_t Blend(uint32_t color, uint32_t a, uint32_t d) { return BlendPixel8888(color, a, d); }
    // For a colour already multiplied by a, as the bilinear variants produce; Blend takes one that
    // is not.
    static uint32_t BlendPremultiplied(uint32_t color, uint32_t a, uint32_t d)
    {
        return BlendPremultipliedPixel8888(color, a, d);
    }
    // Channels are 16.16 as in OpaqueChannels, but a has been shifted down to a byte.
    static uint32_t BlendChannels(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d)
    {
        return BlendChannelsPixel8888(r, g, b, a, d);
    }
};

// Pixels take 32 bits here as well; what sets this format apart is its blends and how Opaque
// treats the top byte.
template <> struct TriFormatTraits<PixelFormat_888>
{
    using Pixel = uint32_t;
    // The colour word is stored as it stands, fourth byte included.
    static uint32_t Opaque(uint32_t color) { return color; }
    static uint32_t OpaqueChannels(uint32_t r, uint32_t g, uint32_t b) { return PackChannels8888(r, g, b); }
    static uint32_t Blend(uint32_t color, uint32_t a, uint32_t d) { return BlendPixel888(color, a, d); }
    static uint32_t BlendPremultiplied(uint32_t color, uint32_t a, uint32_t d)
    {
        return BlendPremultipliedPixel888(color, a, d);
    }
    static uint32_t BlendChannels(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d)
    {
        return BlendChannelsPixel888(r, g, b, a, d);
    }
};

// The base supplies Pixel and the operations under the same names, so the filler can call them
// without knowing the format.
template <> struct TriFormatTraits<PixelFormat_565> : TriPixel565
{
};

template <> struct TriFormatTraits<PixelFormat_555> : TriPixel555
{
};

// The features are template parameters, so each variant's pixel loop is compiled without tests for
// them. The object keeps pointers to the target, texture and colour and owns none of them, so they
// must stay alive while it draws.
template <int Format, bool Textured, bool AlphaBit, bool VertexColors, bool GlobalColor, bool Bilinear>
class TriSpanFiller
{
public:
    using Traits = TriFormatTraits<Format>;
    using Pixel = typename Traits::Pixel;
    // True when a texture sample has to be multiplied by some colour before it is drawn.
    static constexpr bool kModulated = VertexColors || GlobalColor;
    // Tells the triangle walk which interpolants this variant shades with: u and v for a texture,
    // the four channels for vertex colours.
    static constexpr unsigned kMask = (Textured ? kTriTexelMask : 0u) | (VertexColors ? kTriChannelMask : 0u);

    // The pitch is rounded down to whole pixels: 103 bytes become 102 for 2-byte pixels. The
    // texture is looked at only in textured variants, so it may be null in the others. Its box is
    // worked out once here and serves every span.
    TriSpanFiller(void* destBits, int32_t destPitch, const TriTexture* texture, const TriColor* color)
        : mDest(static_cast<unsigned char*>(destBits)),
          mRowBytes(size_t(static_cast<uint32_t>(destPitch) / sizeof(Pixel)) * sizeof(Pixel)),
          mTexture(texture), mColor(color), mBox(Textured ? BoxOf(*texture) : TriTexelBox{0, 0})
    {
    }

    // Draws count pixels of row y from x on; q holds the values at the first pixel and dq their
    // change per pixel. Nothing is checked against the target here, so the span must already be
    // clipped. A count of zero or less draws nothing.
    void Row(int32_t y, int32_t x, int32_t count, const uint32_t* q, const int32_t* dq) const
    {
        Pixel* p = reinterpret_cast<Pixel*>(mDest + ptrdiff_t(y) * ptrdiff_t(mRowBytes)) + x;
        // Local copies: a pixel store could alias the 32-bit values behind the
        // pointers and force a reload per pixel.
        const SpanValues at = {q[TriInterpolant_Alpha], q[TriInterpolant_Red], q[TriInterpolant_Green],
                               q[TriInterpolant_Blue],  q[TriInterpolant_U],   q[TriInterpolant_V]};
        const SpanValues step = {
            static_cast<uint32_t>(dq[TriInterpolant_Alpha]), static_cast<uint32_t>(dq[TriInterpolant_Red]),
            static_cast<uint32_t>(dq[TriInterpolant_Green]), static_cast<uint32_t>(dq[TriInterpolant_Blue]),
            static_cast<uint32_t>(dq[TriInterpolant_U]),     static_cast<uint32_t>(dq[TriInterpolant_V])};
        // The pointer may be null in an untextured variant, so it is followed only where a texture
        // is in use.
        TriTexture texture = {nullptr, 0, 0};
        if constexpr (Textured)
        {
            texture = *mTexture;
        }
        TriColor color = {0, 0, 0, 0};
        // An untextured triangle has its tint multiplied into the vertices before the walk, so the
        // colour is needed here only with a texture.
        if constexpr (Textured && GlobalColor)
        {
            color = *mColor;
        }
        if constexpr (Textured)
        {
            // Each texel is bounds-checked on this path, so it needs no search for the part of the
            // span that lies inside the texture.
            if (count < kShortSpan)
            {
                ShadeChecked(p, 0, count, at, step, texture, color);
                return;
            }
            TexturedRow(p, count, at, step, texture, color, mBox);
        }
        else
        {
            SpanValues now = at;
            for (int32_t i = 0; i < count; ++i)
            {
                Shade(p + i, now.alpha, now.red, now.green, now.blue, now.u, now.v, texture, color);
                now.Advance(step);
            }
        }
    }

    // Pixels x .. x + count - 1 of row y reading texels[0 .. count - 1] in
    // order, all inside the texture: what Row gives a point-sampled span with
    // one texel per pixel along one texture row.
    [[gnu::always_inline]] void TexelRow(int32_t y, int32_t x, int32_t count, const uint32_t* texels) const
    {
        // These limits are what allow the zeros passed to ShadeSample below: without vertex
        // colours it does not read the interpolated channels.
        static_assert(Textured && !Bilinear && !VertexColors, "one texel per pixel, one colour");
        Pixel* p = reinterpret_cast<Pixel*>(mDest + ptrdiff_t(y) * ptrdiff_t(mRowBytes)) + x;
        TriColor color = {0, 0, 0, 0};
        if constexpr (GlobalColor)
        {
            color = *mColor;
        }
        int32_t i = 0;
#if defined(KRV_TRI_QUADS)
        // Quads cover the whole groups of four and the loop below the rest: of 11 pixels, 8 go in
        // quads and 3 singly.
        i = ShadeQuads(p, 0, count, color, [&](int32_t k) { return LoadTriQuad(texels + k); });
#endif
        for (; i < count; ++i)
        {
            ShadeSample(p + i, 0, 0, 0, 0, texels[i], color);
        }
    }

private:
    // Spans shorter than this cost more to sort into runs than they save.
    static constexpr int32_t kShortSpan = 8;

    // A negative step is held as its two's complement and still works, because unsigned sums wrap:
    // 0x18000 plus 0xFFFF8000 gives 0x10000, half a unit less.
    struct SpanValues
    {
        uint32_t alpha;
        uint32_t red;
        uint32_t green;
        uint32_t blue;
        uint32_t u;
        uint32_t v;

        // The values i pixels on: the same wrapping sums as i single steps.
        SpanValues At(const SpanValues& step, int32_t i) const
        {
            const uint32_t n = static_cast<uint32_t>(i);
            return {alpha + step.alpha * n, red + step.red * n, green + step.green * n,
                    blue + step.blue * n,   u + step.u * n,     v + step.v * n};
        }

        // Only the values this variant shades with move on; the others keep their starting value
        // and are not used.
        void Advance(const SpanValues& step)
        {
            if constexpr (VertexColors)
            {
                alpha += step.alpha;
                red += step.red;
                green += step.green;
                blue += step.blue;
            }
            if constexpr (Textured)
            {
                u += step.u;
                v += step.v;
            }
        }
    };

    // Bilinear samples are placed half a texel in.
    static constexpr uint32_t kSampleShift = Bilinear ? 0x8000u : 0u;

    // The box has to belong to the same kind of sampling as Sample, since a bilinear sample reads
    // neighbouring texels as well.
    static TriTexelBox BoxOf(const TriTexture& texture)
    {
        return Bilinear ? BilinearBoxOf(texture) : TexelBoxOf(texture);
    }

    static uint32_t Sample(const TriTexture& texture, uint32_t u, uint32_t v)
    {
        return Bilinear ? BilinearSample(texture, u, v) : PointSample(texture, u, v);
    }

    // A long textured span, out of line so that the walk keeps the short
    // spans' loop inline: only the pixels whose texels may lie outside the
    // texture pay for the bounds checks.
    [[gnu::noinline]] static void TexturedRow(Pixel* p, int32_t count, const SpanValues& at,
                                              const SpanValues& step, const TriTexture& texture,
                                              const TriColor& color, const TriTexelBox& box)
    {
        // Splits the span into three parts that cover each pixel once: up to first, first to end,
        // and the rest. With 20 pixels, first 3 and end 17, the middle 14 skip the bounds checks.
        // The half-texel shift is taken off before the search, so that it tests the texels a
        // bilinear sample really starts from.
        const TriTexelRun run =
            FindTexelRun(box, at.u - kSampleShift, at.v - kSampleShift, step.u, step.v, count);
        ShadeChecked(p, 0, run.first, at, step, texture, color);
        if constexpr (Bilinear)
        {
            // Jumps straight to the run's first pixel. The sums wrap alike, so this equals
            // stepping there one pixel at a time.
            SpanValues now = at.At(step, run.first);
            const uint32_t* bits = texture.bits;
            int32_t from = run.first;
#if defined(KRV_TRI_QUADS)
            if constexpr (kQuads)
            {
                // The fetch moves now on by four pixels per quad, so afterwards it stands at the
                // new from and the loop below can carry on with it.
                from += ShadeQuads(p, from, run.end, color,
                                   [&](int32_t)
                                   {
                                       uint32_t samples[4];
                                       for (uint32_t& sample : samples)
                                       {
                                           sample = BilinearSampleInside(bits, texture.width, now.u, now.v);
                                           now.Advance(step);
                                       }
                                       return TriQuadOf(samples[0], samples[1], samples[2], samples[3]);
                                   });
            }
#endif
            for (int32_t i = from; i < run.end; ++i)
            {
#if defined(KRV_TRI_QUADS)
                const uint32_t sample = BilinearSampleInside(bits, texture.width, now.u, now.v);
#else
                // The loader reads the texel with no bounds check, which holds only because this
                // loop stays within the run found above.
                const uint32_t sample = BilinearSampleWith(texture.width, now.u, now.v,
                                                           [bits](int64_t index) { return bits[index]; });
#endif
                ShadeSample(p + i, now.alpha, now.red, now.green, now.blue, sample, color);
                now.Advance(step);
            }
        }
        else
        {
            ShadeInside(p, run.first, run.end, at.At(step, run.first), step, texture, color);
        }
        // The start is worked out from the beginning of the span again, so it does not depend on
        // how far the middle part moved its own copy.
        ShadeChecked(p, run.end, count, at.At(step, run.end), step, texture, color);
    }

    // Pixels from .. to - 1, the first at `at`, each texel bounds-checked.
    static void ShadeChecked(Pixel* p, int32_t from, int32_t to, SpanValues at, const SpanValues& step,
                             const TriTexture& texture, const TriColor& color)
    {
        for (int32_t i = from; i < to; ++i)
        {
            ShadeSample(p + i, at.alpha, at.red, at.green, at.blue, Sample(texture, at.u, at.v), color);
            at.Advance(step);
        }
    }

    // Pixels from .. to - 1, whose texels all lie inside the texture.
    static void ShadeInside(Pixel* p, int32_t from, int32_t to, SpanValues at, const SpanValues& step,
                            const TriTexture& texture, const TriColor& color)
    {
        // An empty run may have its start outside the texture, so leave before a row pointer is
        // made from it.
        if (from >= to)
        {
            return;
        }
        // With v fixed, the row address is worked out once and only the column changes per pixel.
        if (step.v == 0)
        {
            // One texture row for the whole run.
            const uint32_t* row = texture.bits + ptrdiff_t(static_cast<int32_t>(at.v) >> 16) * texture.width;
#if defined(KRV_TRI_QUADS)
            if constexpr (kQuads)
            {
                // 0x10000 is 1.0 in 16.16, an unscaled sprite row: four neighbouring texels can be
                // loaded together instead of one by one.
                if (step.u == 0x10000)
                {
                    // One texel per pixel, in order.
                    const uint32_t* texels = row + (static_cast<int32_t>(at.u) >> 16);
                    const int32_t first = from;
                    // The fetch is given the pixel's index in the span, while texels begins at the
                    // run's first pixel, hence the subtraction.
                    const int32_t done = ShadeQuads(
                        p, from, to, color, [&](int32_t i) { return LoadTriQuad(texels + (i - first)); });
                    // Moves u past the pixels already drawn for the loop below. The channels can
                    // stay behind, because quads are used only without vertex colours.
                    at.u += step.u * static_cast<uint32_t>(done);
                    from += done;
                }
                else
                {
                    const int32_t skipped =
                        ShadeQuads(p, from, to, color,
                                   [&](int32_t)
                                   {
                                       // Columns are picked by the whole part of u: from 0 with a
                                       // step of 0x8000, the four pixels read columns 0, 0, 1 and
                                       // 1.
                                       const uint32_t u0 = at.u;
                                       const uint32_t u1 = u0 + step.u;
                                       const uint32_t u2 = u1 + step.u;
                                       const uint32_t u3 = u2 + step.u;
                                       at.u = u3 + step.u;
                                       return TriQuadOf(row[static_cast<int32_t>(u0) >> 16],
                                                        row[static_cast<int32_t>(u1) >> 16],
                                                        row[static_cast<int32_t>(u2) >> 16],
                                                        row[static_cast<int32_t>(u3) >> 16]);
                                   });
                    from += skipped;
                }
            }
#endif
            for (int32_t i = from; i < to; ++i)
            {
                ShadeSample(p + i, at.alpha, at.red, at.green, at.blue, row[static_cast<int32_t>(at.u) >> 16],
                            color);
                at.Advance(step);
            }
            return;
        }
        const uint32_t* bits = texture.bits;
        const ptrdiff_t width = texture.width;
        // Both coordinates are shifted as signed numbers, and the row is multiplied in pointer
        // width so that a large texture does not overflow an int.
        auto index = [width](uint32_t u, uint32_t v)
        { return ptrdiff_t(static_cast<int32_t>(v) >> 16) * width + (static_cast<int32_t>(u) >> 16); };
#if defined(KRV_TRI_QUADS)
        if constexpr (kQuads)
        {
            const int32_t skipped = ShadeQuads(p, from, to, color,
                                               [&](int32_t)
                                               {
                                                   // Each texel is read in a statement of its own. As
                                                   // arguments of one call, the reads and steps would
                                                   // have no fixed order.
                                                   const uint32_t t0 = bits[index(at.u, at.v)];
                                                   at.Advance(step);
                                                   const uint32_t t1 = bits[index(at.u, at.v)];
                                                   at.Advance(step);
                                                   const uint32_t t2 = bits[index(at.u, at.v)];
                                                   at.Advance(step);
                                                   const uint32_t t3 = bits[index(at.u, at.v)];
                                                   at.Advance(step);
                                                   return TriQuadOf(t0, t1, t2, t3);
                                               });
            from += skipped;
        }
#endif
        for (int32_t i = from; i < to; ++i)
        {
            ShadeSample(p + i, at.alpha, at.red, at.green, at.blue, bits[index(at.u, at.v)], color);
            at.Advance(step);
        }
    }

#if defined(KRV_TRI_QUADS)
    // Four pixels at a time need one colour for the span.
    static constexpr bool kQuads = !VertexColors;

    // Chooses the loader by pixel size, so ShadeQuad can treat 16-bit and 32-bit targets alike.
    static TriQuad LoadQuad(const Pixel* p)
    {
        if constexpr (sizeof(Pixel) == 2)
        {
            return LoadTriQuad16(p);
        }
        else
        {
            return LoadTriQuad(p);
        }
    }

    static void StoreQuad(Pixel* p, TriQuad q)
    {
        if constexpr (sizeof(Pixel) == 2)
        {
            StoreTriQuad16(p, q);
        }
        else
        {
            StoreTriQuad(p, q);
        }
    }

    // Traits::Opaque on four lanes.
    static TriQuad OpaqueQuad(TriQuad word)
    {
        if constexpr (sizeof(Pixel) == 2)
        {
            // 6 and 5 are the green bits of 565 and 555, which is how the 16-bit quad code tells
            // the two apart.
            return TriQuad16 < Format == PixelFormat_565 ? 6 : 5 > ::Opaque(word);
        }
        else if constexpr (Format == PixelFormat_888)
        {
            return word;
        }
        else
        {
            return _mm_or_si128(word, TriQuadSplat(0xFF000000u));
        }
    }

    // Shades whole quads of from .. to - 1 with texels from fetch(i) (called
    // in order); returns how many pixels it shaded.
    template <class Fetch>
    [[gnu::always_inline]] static int32_t ShadeQuads(Pixel* p, int32_t from, int32_t to,
                                                     const TriColor& color, Fetch&& fetch)
    {
        // Stops before a group that would pass the end: from 3 to 12 it shades pixels 3 to 10 and
        // returns 8, leaving pixel 11 to the caller.
        int32_t i = from;
        for (; i + 4 <= to; i += 4)
        {
            ShadeQuad(p + i, fetch(i), color);
        }
        return i - from;
    }

    // Works out the outcomes for all four pixels and then selects per lane, where ShadeSample
    // branches. Thresholds and rounding have to match it, or a seam would show where quads give
    // way to single pixels.
    [[gnu::always_inline]] static void ShadeQuad(Pixel* p, TriQuad sample, const TriColor& color)
    {
        const TriQuad tA = _mm_srli_epi32(sample, 24);
        TriQuad word = sample;
        TriQuad a = AlphaBit ? tA : TriQuadSplat(255);
        if constexpr (GlobalColor)
        {
            // Packed in the sample's own channel order, so that each byte of the texel meets its
            // own factor.
            const uint32_t factors = (uint32_t(color.alpha) << 24) | (uint32_t(color.red) << 16) |
                                     (uint32_t(color.green) << 8) | uint32_t(color.blue);
            const TriQuad modulated = ModulateTriQuad(sample, factors);
            // Alpha is taken before word is changed further. Without the alpha bit the texel
            // counts as 255, so a colour alpha of 128 gives 127 in all lanes.
            a = AlphaBit ? _mm_srli_epi32(modulated, 24) : TriQuadSplat((255u * uint32_t(color.alpha)) >> 8);
            word = modulated;
            // The factor has zero in its top byte, so this multiplies the three colours by alpha
            // and clears the alpha byte, which a no longer needs.
            if constexpr (Bilinear)
            {
                // Kept premultiplied by the alpha it is drawn with.
                word = ModulateTriQuad(word, uint32_t(color.alpha) * 0x010101u);
            }
            // ShadeSample builds its word from red, green and blue alone; clearing the top byte
            // gives the same word here.
            word = _mm_and_si128(word, TriQuadSplat(0x00FFFFFFu));
        }
        const TriQuad opaqueWord = OpaqueQuad(word);
        // With neither texel alpha nor a tint every pixel is opaque, so the target need not be
        // read.
        if constexpr (!AlphaBit && !GlobalColor)
        {
            StoreQuad(p, opaqueWord);
        }
        else
        {
            // True for a texel alpha of 8 or less, the same cut as in ShadeSample. It looks at the
            // texel's own alpha, before any tint.
            const TriQuad skip = AlphaBit ? _mm_cmpgt_epi32(TriQuadSplat(9), tA) : _mm_setzero_si128();
            const TriQuad opaque = AtLeastLanes(a, 240);
            const TriQuad dest = LoadQuad(p);
            // One bit per lane: 0xF means that all four pixels are either left alone or
            // overwritten, so the blend can be left out.
            if (TriQuadMask(_mm_or_si128(skip, opaque)) == 0xF)
            {
                // Cut-out texels: nothing to blend. One select, not a branch
                // per pixel on the texels' pattern.
                StoreQuad(p, SelectTriQuad(opaque, opaqueWord, dest));
                return;
            }
            TriQuad blended;
            if constexpr (sizeof(Pixel) == 2)
            {
                using Quad16 = TriQuad16<Format == PixelFormat_565 ? 6 : 5>;
                blended = Bilinear ? Quad16::BlendPremultiplied(word, a, dest) : Quad16::Blend(word, a, dest);
            }
            else if constexpr (Format == PixelFormat_888)
            {
                blended =
                    Bilinear ? BlendPremultipliedTriQuad888(word, a, dest) : BlendTriQuad888(word, a, dest);
            }
            else
            {
                blended = BlendTriQuad8888<Bilinear>(word, a, dest);
            }
            // Opaque is chosen first, then skip, then the blend. A lane cannot be both opaque and
            // skipped, since a skipped texel's alpha is at most 8 and a tint does not raise it.
            StoreQuad(p, SelectTriQuad(opaque, opaqueWord, SelectTriQuad(skip, dest, blended)));
        }
    }
#endif

    // Shades one pixel from interpolated values. An untextured one takes its colour from the
    // channels; a textured one fetches its sample with bounds checks and goes on to ShadeSample.
    static void Shade(Pixel* p, uint32_t qAlpha, uint32_t qRed, uint32_t qGreen, uint32_t qBlue, uint32_t u,
                      uint32_t v, const TriTexture& texture, const TriColor& color)
    {
        if constexpr (!Textured)
        {
            const uint32_t a = ClampInterpolant(qAlpha);
            const uint32_t r = ClampInterpolant(qRed);
            const uint32_t g = ClampInterpolant(qGreen);
            const uint32_t b = ClampInterpolant(qBlue);
            // The limits are 240 and 8 in 16.16. Above 240 the pixel is stored outright, at 8 or
            // below it is left alone, and between them it is blended. Exactly 240.0 still blends,
            // unlike in ShadeSample, where 240 counts as opaque.
            if (a > 0xF00000)
            {
                *p = static_cast<Pixel>(Traits::OpaqueChannels(r, g, b));
            }
            else if (a > 0x80000)
            {
                *p = static_cast<Pixel>(Traits::BlendChannels(r, g, b, a >> 16, *p));
            }
        }
        else
        {
            ShadeSample(p, qAlpha, qRed, qGreen, qBlue, Sample(texture, u, v), color);
        }
    }

    // Textured pixels: the sample drawn with the member's colour and alpha.
    [[gnu::always_inline]] static void ShadeSample(Pixel* p, uint32_t qAlpha, uint32_t qRed, uint32_t qGreen,
                                                   uint32_t qBlue, uint32_t sample, const TriColor& color)
    {
        const uint32_t tA = sample >> 24;
        if constexpr (AlphaBit)
        {
            // The test is on the texel's own alpha: a texel of 200 under a colour alpha of 10 ends
            // at 7 and is still blended.
            if (tA <= 8)
            {
                return;
            }
        }
        uint32_t word = sample;
        // Without the alpha bit the texture's alpha is ignored and the texel counts as solid.
        uint32_t a = AlphaBit ? tA : 255;
        if constexpr (kModulated)
        {
            uint32_t mA;
            uint32_t mR;
            uint32_t mG;
            uint32_t mB;
            if constexpr (VertexColors && GlobalColor)
            {
                // One shift does two jobs: 16 bits drop the fraction and 8 bits scale the product.
                // A channel of 128.0 with a colour of 128 gives 64.
                mA = (ClampInterpolant(qAlpha) * uint32_t(color.alpha)) >> 24;
                mR = (ClampInterpolant(qRed) * uint32_t(color.red)) >> 24;
                mG = (ClampInterpolant(qGreen) * uint32_t(color.green)) >> 24;
                mB = (ClampInterpolant(qBlue) * uint32_t(color.blue)) >> 24;
            }
            else if constexpr (VertexColors)
            {
                // Vertex colours alone: dropping the fraction leaves a factor from the whole part.
                mA = ClampInterpolant(qAlpha) >> 16;
                mR = ClampInterpolant(qRed) >> 16;
                mG = ClampInterpolant(qGreen) >> 16;
                mB = ClampInterpolant(qBlue) >> 16;
            }
            else
            {
                // A draw colour alone gives the same four factors for every pixel, which is why
                // quads can be used for it.
                mA = uint32_t(color.alpha);
                mR = uint32_t(color.red);
                mG = uint32_t(color.green);
                mB = uint32_t(color.blue);
            }
            // The product is divided by 256, not 255, so a full factor of 255 takes 255 to 254.
            uint32_t r = (((sample >> 16) & 0xFF) * mR) >> 8;
            uint32_t g = (((sample >> 8) & 0xFF) * mG) >> 8;
            uint32_t b = ((sample & 0xFF) * mB) >> 8;
            // The sample already carries its own alpha in its colours, so the added alpha has to
            // go into them as well before a premultiplied blend.
            if constexpr (Bilinear)
            {
                // Keep the sample premultiplied by the alpha it is drawn with.
                r = (r * mA) >> 8;
                g = (g * mA) >> 8;
                b = (b * mA) >> 8;
            }
            word = (r << 16) | (g << 8) | b;
            // A solid texel under full alpha comes to 254, which still passes the opaque test
            // below.
            a = (a * mA) >> 8;
        }
        // From 240 up the pixel is stored without reading the target, which spares the blend for
        // nearly solid pixels.
        if (a >= 240)
        {
            *p = static_cast<Pixel>(Traits::Opaque(word));
        }
        else if constexpr (Bilinear)
        {
            *p = static_cast<Pixel>(Traits::BlendPremultiplied(word, a, *p));
        }
        else
        {
            *p = static_cast<Pixel>(Traits::Blend(word, a, *p));
        }
    }

    unsigned char* const mDest;
    // Bytes from one row to the next, cut to whole pixels so that rows stay aligned to the pixel
    // type.
    const size_t mRowBytes;
    // Null is allowed in untextured variants, which do not follow it.
    const TriTexture* const mTexture;
    const TriColor* const mColor;
    // The texel range FindTexelRun tests against; left at zero without a texture.
    const TriTexelBox mBox;
};

// One member of the family: walks the triangle and fills its spans.
template <int Format, bool Textured, bool AlphaBit, bool VertexColors, bool GlobalColor, bool Bilinear>
void FillTriangleMember(const FixedTriVertex* vertices, void* destBits, int32_t destPitch,
                        const TriTexture* texture, const TriColor* color, const TriClip* clip)
{
    using Filler = TriSpanFiller<Format, Textured, AlphaBit, VertexColors, GlobalColor, Bilinear>;
    // Points at the caller's vertices unless a tinted copy replaces them below.
    const FixedTriVertex* walked = vertices;
    FixedTriVertex scaled[3];
    if constexpr (!Textured && GlobalColor)
    {
        // Tint a private copy: the fan's shared first vertex must reach the
        // next triangle unscaled.
        for (int i = 0; i < 3; ++i)
        {
            scaled[i] = vertices[i];
            // The channels stay 16.16 after the tint: 0xFF0000 with a colour alpha of 128 becomes
            // 0x7F8000, or 127.5. The product is unsigned, as 255.0 times 255 does not fit a
            // signed int.
            scaled[i].alpha = int32_t((uint32_t(scaled[i].alpha) * uint32_t(color->alpha)) >> 8);
            scaled[i].red = int32_t((uint32_t(scaled[i].red) * uint32_t(color->red)) >> 8);
            scaled[i].green = int32_t((uint32_t(scaled[i].green) * uint32_t(color->green)) >> 8);
            scaled[i].blue = int32_t((uint32_t(scaled[i].blue) * uint32_t(color->blue)) >> 8);
        }
        walked = scaled;
    }
    const Filler filler(destBits, destPitch, texture, color);
    // The mask limits the walk to the interpolants this variant shades with. The clip is
    // dereferenced here, so it must not be null.
    WalkTriangle<Filler::kMask>(walked, *clip, filler);
}

// A strip's pair: triangles (0, 1, 2) and (1, 3, 2) of four corners, drawn
// from the pair's runs (TriPairRuns.h) as the two members would draw them one
// after the other. Textured members without vertex colours only: their
// pixels depend on the texel alone.
template <int Format, bool AlphaBit, bool GlobalColor, bool Bilinear>
void FillTrianglePair(const FixedTriVertex* corners, void* destBits, int32_t destPitch,
                      const TriTexture* texture, const TriColor* color, const TriClip* clip)
{
    using Filler = TriSpanFiller<Format, true, AlphaBit, false, GlobalColor, Bilinear>;
    // The second triangle in its strip order, which the fallback below needs as three vertices in
    // a row.
    const FixedTriVertex second[3] = {corners[1], corners[3], corners[2]};
    TriPairRuns pair;
    // Corners that yield no runs are drawn as two ordinary triangles, first one and then the
    // other, so that any overlap comes out the same.
    if (!FindTriPairRuns(corners, !Bilinear, pair))
    {
        FillTriangleMember<Format, true, AlphaBit, false, GlobalColor, Bilinear>(corners, destBits, destPitch,
                                                                                 texture, color, clip);
        FillTriangleMember<Format, true, AlphaBit, false, GlobalColor, Bilinear>(second, destBits, destPitch,
                                                                                 texture, color, clip);
        return;
    }
    const Filler filler(destBits, destPitch, texture, color);
    const int64_t width = texture->width;
    // Counts whole rows only: 1000 texels at a width of 64 make 15. A width of zero is divided as
    // 1 to avoid a division by zero.
    const int64_t rows = texture->texelCount / (width > 0 ? width : 1);
    if constexpr (!Bilinear)
    {
        const TriPairBounds& bounds = pair.bounds;
        // One test for the pair replaces clipping and bounds checks per run. The end values are
        // exclusive, hence the less-or-equal, and the sums are made in 64 bits so that a far
        // origin cannot wrap into the clip.
        if (bounds.texelRows && bounds.columnEnd <= width && bounds.rowEnd <= rows &&
            int64_t(pair.originX) + bounds.left >= clip->left &&
            int64_t(pair.originY) + bounds.top >= clip->top &&
            int64_t(pair.originX) + bounds.right <= clip->right &&
            int64_t(pair.originY) + bounds.bottom <= clip->bottom)
        {
            // The common sprite: every run whole and reading its texels in
            // place.
            for (int32_t i = 0; i < pair.count; ++i)
            {
                const TriPairRun& run = pair.runs[i];
                filler.TexelRow(pair.originY + run.y, pair.originX + run.x, run.count,
                                texture->bits + run.row * width + run.column);
            }
            return;
        }
    }
    for (int32_t i = 0; i < pair.count; ++i)
    {
        const TriPairRun& run = pair.runs[i];
        int32_t y;
        int32_t x;
        int32_t count;
        // The channel entries stay zero, as a variant without vertex colours does not shade with
        // them.
        uint32_t q[TriInterpolant_Count] = {};
        // Cuts the run to the clip and gives its position, length and the u and v at its first
        // remaining pixel; false means that nothing is left of it.
        if (!ClipTriPairRun(pair, run, *clip, y, x, count, q[TriInterpolant_U], q[TriInterpolant_V]))
        {
            continue;
        }
        // Runs name their steps by index, so runs with the same steps can share one set.
        const int32_t* steps = pair.steps[run.steps];
        if constexpr (!Bilinear)
        {
            // One texel per pixel along one texture row, all inside: the
            // texels are read in place, no bounds check per pixel.
            const int64_t u = static_cast<int32_t>(q[TriInterpolant_U]);
            const int64_t row = static_cast<int32_t>(q[TriInterpolant_V]) >> 16;
            // The INT32_MAX test matters for very wide textures: from column 32766, two pixels end
            // at 32767 and pass, but a third would carry u beyond 32 bits, where Row's stepping
            // wraps to a negative column. Such a run goes to Row, so both paths draw the same.
            if (steps[TriInterpolant_U] == 0x10000 && steps[TriInterpolant_V] == 0 && u >= 0 &&
                (u >> 16) + count <= width && u + (int64_t(count - 1) << 16) <= INT32_MAX && row >= 0 &&
                row < rows)
            {
                filler.TexelRow(y, x, count, texture->bits + row * width + (u >> 16));
                continue;
            }
        }
        // Scaled, slanted, bilinear or partly outside runs end here, where Row sorts out which
        // texels need checking.
        filler.Row(y, x, count, q, steps);
    }
}

} // namespace Tern
