#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/PixelFormat.h"
#include "framework/rasteriser/TriClip.h"
#include "framework/rasteriser/TriColor.h"
#include "framework/rasteriser/TriEdgeWalker.h"
#include "framework/rasteriser/TriPixelOps.h"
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
    static uint32_t Opaque(uint32_t color) { return color | 0xFF000000u; }
    static uint32_t OpaqueChannels(uint32_t r, uint32_t g, uint32_t b) { return PackChannels8888(r, g, b); }
    static uint32_t Blend(uint32_t color, uint32_t a, uint32_t d) { return BlendPixel8888(color, a, d); }
    static uint32_t BlendPremultiplied(uint32_t color, uint32_t a, uint32_t d)
    {
        return BlendPremultipliedPixel8888(color, a, d);
    }
    static uint32_t BlendChannels(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d)
    {
        return BlendChannelsPixel8888(r, g, b, a, d);
    }
};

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

template <> struct TriFormatTraits<PixelFormat_565> : TriPixel565
{
};

template <> struct TriFormatTraits<PixelFormat_555> : TriPixel555
{
};

template <int Format, bool Textured, bool AlphaBit, bool VertexColors, bool GlobalColor, bool Bilinear>
class TriSpanFiller
{
public:
    using Traits = TriFormatTraits<Format>;
    using Pixel = typename Traits::Pixel;
    static constexpr bool kModulated = VertexColors || GlobalColor;
    static constexpr unsigned kMask = (Textured ? kTriTexelMask : 0u) | (VertexColors ? kTriChannelMask : 0u);

    TriSpanFiller(void* destBits, int32_t destPitch, const TriTexture* texture, const TriColor* color)
        : mDest(static_cast<unsigned char*>(destBits)),
          mRowBytes(size_t(static_cast<uint32_t>(destPitch) / sizeof(Pixel)) * sizeof(Pixel)),
          mTexture(texture), mColor(color)
    {
    }

    void Row(int32_t y, int32_t x, int32_t count, const uint32_t* q, const int32_t* dq) const
    {
        Pixel* p = reinterpret_cast<Pixel*>(mDest + ptrdiff_t(y) * ptrdiff_t(mRowBytes)) + x;
        uint32_t alpha = q[TriInterpolant_Alpha];
        uint32_t red = q[TriInterpolant_Red];
        uint32_t green = q[TriInterpolant_Green];
        uint32_t blue = q[TriInterpolant_Blue];
        uint32_t u = q[TriInterpolant_U];
        uint32_t v = q[TriInterpolant_V];
        // Local copies: a pixel store could alias the 32-bit values behind the
        // pointers and force a reload per pixel.
        const uint32_t alphaStep = static_cast<uint32_t>(dq[TriInterpolant_Alpha]);
        const uint32_t redStep = static_cast<uint32_t>(dq[TriInterpolant_Red]);
        const uint32_t greenStep = static_cast<uint32_t>(dq[TriInterpolant_Green]);
        const uint32_t blueStep = static_cast<uint32_t>(dq[TriInterpolant_Blue]);
        const uint32_t uStep = static_cast<uint32_t>(dq[TriInterpolant_U]);
        const uint32_t vStep = static_cast<uint32_t>(dq[TriInterpolant_V]);
        TriTexture texture = {nullptr, 0, 0};
        if constexpr (Textured)
        {
            texture = *mTexture;
        }
        TriColor color = {0, 0, 0, 0};
        if constexpr (Textured && GlobalColor)
        {
            color = *mColor;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            Shade(p + i, alpha, red, green, blue, u, v, texture, color);
            if constexpr (VertexColors)
            {
                alpha += alphaStep;
                red += redStep;
                green += greenStep;
                blue += blueStep;
            }
            if constexpr (Textured)
            {
                u += uStep;
                v += vStep;
            }
        }
    }

private:
    static void Shade(Pixel* p, uint32_t qAlpha, uint32_t qRed, uint32_t qGreen, uint32_t qBlue, uint32_t u,
                      uint32_t v, const TriTexture& texture, const TriColor& color)
    {
        if constexpr (!Textured)
        {
            const uint32_t a = ClampInterpolant(qAlpha);
            const uint32_t r = ClampInterpolant(qRed);
            const uint32_t g = ClampInterpolant(qGreen);
            const uint32_t b = ClampInterpolant(qBlue);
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
            const uint32_t sample = Bilinear ? BilinearSample(texture, u, v) : PointSample(texture, u, v);
            const uint32_t tA = sample >> 24;
            if constexpr (AlphaBit)
            {
                if (tA <= 8)
                {
                    return;
                }
            }
            uint32_t word = sample;
            uint32_t a = AlphaBit ? tA : 255;
            if constexpr (kModulated)
            {
                uint32_t mA;
                uint32_t mR;
                uint32_t mG;
                uint32_t mB;
                if constexpr (VertexColors && GlobalColor)
                {
                    mA = (ClampInterpolant(qAlpha) * uint32_t(color.alpha)) >> 24;
                    mR = (ClampInterpolant(qRed) * uint32_t(color.red)) >> 24;
                    mG = (ClampInterpolant(qGreen) * uint32_t(color.green)) >> 24;
                    mB = (ClampInterpolant(qBlue) * uint32_t(color.blue)) >> 24;
                }
                else if constexpr (VertexColors)
                {
                    mA = ClampInterpolant(qAlpha) >> 16;
                    mR = ClampInterpolant(qRed) >> 16;
                    mG = ClampInterpolant(qGreen) >> 16;
                    mB = ClampInterpolant(qBlue) >> 16;
                }
                else
                {
                    mA = uint32_t(color.alpha);
                    mR = uint32_t(color.red);
                    mG = uint32_t(color.green);
                    mB = uint32_t(color.blue);
                }
                uint32_t r = (((sample >> 16) & 0xFF) * mR) >> 8;
                uint32_t g = (((sample >> 8) & 0xFF) * mG) >> 8;
                uint32_t b = ((sample & 0xFF) * mB) >> 8;
                if constexpr (Bilinear)
                {
                    // Keep the sample premultiplied by the alpha it is drawn with.
                    r = (r * mA) >> 8;
                    g = (g * mA) >> 8;
                    b = (b * mA) >> 8;
                }
                word = (r << 16) | (g << 8) | b;
                a = (a * mA) >> 8;
            }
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
    }

    unsigned char* const mDest;
    const size_t mRowBytes;
    const TriTexture* const mTexture;
    const TriColor* const mColor;
};

// One member of the family: walks the triangle and fills its spans.
template <int Format, bool Textured, bool AlphaBit, bool VertexColors, bool GlobalColor, bool Bilinear>
void FillTriangleMember(const FixedTriVertex* vertices, void* destBits, int32_t destPitch,
                        const TriTexture* texture, const TriColor* color, const TriClip* clip)
{
    using Filler = TriSpanFiller<Format, Textured, AlphaBit, VertexColors, GlobalColor, Bilinear>;
    const FixedTriVertex* walked = vertices;
    FixedTriVertex scaled[3];
    if constexpr (!Textured && GlobalColor)
    {
        // Tint a private copy: the fan's shared first vertex must reach the
        // next triangle unscaled.
        for (int i = 0; i < 3; ++i)
        {
            scaled[i] = vertices[i];
            scaled[i].alpha = int32_t((uint32_t(scaled[i].alpha) * uint32_t(color->alpha)) >> 8);
            scaled[i].red = int32_t((uint32_t(scaled[i].red) * uint32_t(color->red)) >> 8);
            scaled[i].green = int32_t((uint32_t(scaled[i].green) * uint32_t(color->green)) >> 8);
            scaled[i].blue = int32_t((uint32_t(scaled[i].blue) * uint32_t(color->blue)) >> 8);
        }
        walked = scaled;
    }
    const Filler filler(destBits, destPitch, texture, color);
    WalkTriangle<Filler::kMask>(walked, *clip, filler);
}

} // namespace Tern
