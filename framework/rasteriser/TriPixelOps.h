#pragma once

#include <cstdint>

#include "framework/rasteriser/TriDivide.h"

namespace Tern
{

// Pixel operations of the span fillers, one per destination format. Colours
// are 0x00RRGGBB words (the top byte is ignored unless said); 8.16 channels
// are interpolated vertex colours already clamped to 0..0xFFFFFF; alpha a is
// 0..255.

// An interpolated channel can leave 0..255 by a rounding step; held inside,
// it can neither pass for opaque nor spill into a neighbouring channel.
inline uint32_t ClampInterpolant(uint32_t c)
{
    const int32_t s = static_cast<int32_t>(c);
    if (s < 0)
    {
        return 0;
    }
    if (s > 0xFFFFFF)
    {
        return 0xFFFFFF;
    }
    return c;
}

// ---- 32-bit ARGB -----------------------------------------------------------

// Composite over the destination's alpha. The terms are the source's share of
// each channel in channel units times 256.
inline uint32_t BlendTerms8888(uint32_t termR, uint32_t termG, uint32_t termB, uint32_t a, uint32_t dest)
{
    const uint32_t dA = dest >> 24;
    const uint32_t x = 256 - (((256 - dA) * (256 - a)) >> 8);
    if (x == 0)
    {
        // Nothing over nothing: there is no alpha to divide by, keep the pixel.
        return dest;
    }
    const uint32_t inv = 256 - a;
    // Red and blue share each multiply; every lane stays below 2^16.
    const uint32_t redBlue = ((((dest & 0x00FF00FFu) * dA) >> 8) & 0x00FF00FFu) * inv;
    const uint32_t green = ((((dest >> 8) & 0xFF) * dA) >> 8) * inv;
    uint32_t r = TriDivide((redBlue >> 16) + termR, x);
    uint32_t g = TriDivide(green + termG, x);
    uint32_t b = TriDivide((redBlue & 0xFFFF) + termB, x);
    // A premultiplied channel equal to its alpha over alpha 0 comes out 256.
    r = r > 255 ? 255 : r;
    g = g > 255 ? 255 : g;
    b = b > 255 ? 255 : b;
    return ((x - 1) << 24) | (r << 16) | (g << 8) | b;
}

// Straight colour: each channel is weighted by a here.
inline uint32_t BlendPixel8888(uint32_t color, uint32_t a, uint32_t dest)
{
    return BlendTerms8888(((((color >> 16) & 0xFF) * a) >> 8) << 8, ((((color >> 8) & 0xFF) * a) >> 8) << 8,
                          (((color & 0xFF) * a) >> 8) << 8, a, dest);
}

// Premultiplied colour: the channels already carry a.
inline uint32_t BlendPremultipliedPixel8888(uint32_t color, uint32_t a, uint32_t dest)
{
    return BlendTerms8888(((color >> 16) & 0xFF) << 8, ((color >> 8) & 0xFF) << 8, (color & 0xFF) << 8, a,
                          dest);
}

// Untextured triangles weight their 8.16 channels with differing precision.
inline uint32_t BlendChannelsPixel8888(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t dest)
{
    return BlendTerms8888(((red * a) >> 24) << 8, (((green >> 8) * a) >> 16) << 8,
                          (((blue >> 16) * a) >> 8) << 8, a, dest);
}

// Opaque write of untextured channels, also used by 888.
inline uint32_t PackChannels8888(uint32_t red, uint32_t green, uint32_t blue)
{
    return 0xFF000000u | (red & 0xFFFF0000u) | (((green >> 16) & 0xFF) << 8) | ((blue >> 16) & 0xFF);
}

// ---- 32-bit RGB ------------------------------------------------------------

// The destination keeps 255 - a of itself; no division, every a is defined.
inline uint32_t ScaleDest888(uint32_t dest, uint32_t a)
{
    const uint32_t w = 255 - a;
    return ((((dest & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu) |
           ((((dest & 0x0000FF00u) * w) >> 8) & 0x0000FF00u);
}

inline uint32_t BlendPixel888(uint32_t color, uint32_t a, uint32_t dest)
{
    const uint32_t source = ((((color & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu) |
                            ((((color & 0x0000FF00u) * a) >> 8) & 0x0000FF00u);
    return (source + ScaleDest888(dest, a)) | 0xFF000000u;
}

inline uint32_t BlendPremultipliedPixel888(uint32_t color, uint32_t a, uint32_t dest)
{
    return ((color & 0x00FFFFFFu) + ScaleDest888(dest, a)) | 0xFF000000u;
}

inline uint32_t BlendChannelsPixel888(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t dest)
{
    const uint32_t redBlue = (red & 0x00FF0000u) | (blue >> 16);
    const uint32_t source =
        (((redBlue * a) >> 8) & 0x00FF00FFu) | ((((green & 0x00FF0000u) * a) >> 16) & 0x0000FF00u);
    return source + ScaleDest888(dest, a);
}

// ---- 16-bit 565 and 555 ----------------------------------------------------

// Red and blue have five bits, green GreenBits above blue, red above green;
// 555 leaves the top bit unused. Channels are cut down by truncation.
template <int GreenBits> struct TriPixel16
{
    using Pixel = uint16_t;
    static constexpr uint32_t kGreenMask = ((1u << GreenBits) - 1) << 5;
    static constexpr uint32_t kRedMask = 0x1Fu << (5 + GreenBits);
    static constexpr uint32_t kRedBlueMask = kRedMask | 0x001F;
    // Right shifts from a byte-aligned channel (red at 16, green at 8) to its
    // place in the pixel.
    static constexpr int kRedDrop = 24 - (10 + GreenBits);
    static constexpr int kGreenDrop = 16 - (5 + GreenBits);

    static uint32_t Opaque(uint32_t color)
    {
        return ((color >> kRedDrop) & kRedMask) | ((color >> kGreenDrop) & kGreenMask) |
               ((color >> 3) & 0x001F);
    }

    static uint32_t OpaqueChannels(uint32_t red, uint32_t green, uint32_t blue)
    {
        return ((red >> kRedDrop) & kRedMask) | ((green >> (kGreenDrop + 8)) & kGreenMask) |
               ((blue >> 19) & 0x001F);
    }

    // Each destination channel keeps ((255 - a) >> 3) / 32 of itself; the
    // unused top bit of 555 never reaches a channel.
    static uint32_t ScaleDest(uint32_t dest, uint32_t a)
    {
        const uint32_t inv = (255 - a) >> 3;
        return ((((dest & kRedBlueMask) * inv) >> 5) & kRedBlueMask) |
               ((((dest & kGreenMask) * inv) >> 5) & kGreenMask);
    }

    static uint32_t Blend(uint32_t color, uint32_t a, uint32_t dest)
    {
        const uint32_t t = (((color & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
        const uint32_t green = (((color & 0x0000FF00u) * a) >> (kGreenDrop + 8)) & kGreenMask;
        return (SourceOf(t, green) + ScaleDest(dest, a)) & 0xFFFF;
    }

    static uint32_t BlendPremultiplied(uint32_t color, uint32_t a, uint32_t dest)
    {
        return (Opaque(color) + ScaleDest(dest, a)) & 0xFFFF;
    }

    static uint32_t BlendChannels(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t dest)
    {
        const uint32_t redBlue = (red & 0x00FF0000u) | (blue >> 16);
        const uint32_t t = ((redBlue * a) >> 8) & 0x00FF00FFu;
        const uint32_t g = (((green & 0x00FF0000u) * a) >> (kGreenDrop + 16)) & kGreenMask;
        return (SourceOf(t, g) + ScaleDest(dest, a)) & 0xFFFF;
    }

private:
    // t holds red and blue already weighted, at 16 and 0; green is placed.
    static uint32_t SourceOf(uint32_t t, uint32_t green)
    {
        return ((t >> kRedDrop) & kRedMask) | green | ((t >> 3) & 0x001F);
    }
};

using TriPixel565 = TriPixel16<6>;
using TriPixel555 = TriPixel16<5>;

} // namespace Tern
