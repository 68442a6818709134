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
inline uint32_t ClampChannel(uint32_t c)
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

// ---- 16-bit 565 ------------------------------------------------------------

inline uint32_t PackRGB565(uint32_t color)
{
    return ((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) | ((color >> 3) & 0x001F);
}

inline uint32_t PackChannels565(uint32_t red, uint32_t green, uint32_t blue)
{
    return ((red >> 8) & 0xF800) | ((green >> 13) & 0x07E0) | ((blue >> 19) & 0x001F);
}

// Each destination channel keeps ((255 - a) >> 3) / 32 of itself.
inline uint32_t ScaleDest565(uint32_t dest, uint32_t a)
{
    const uint32_t inv = (255 - a) >> 3;
    const uint32_t redBlue = ((dest & 0xF81F) * inv) >> 5;
    const uint32_t green = ((dest & 0x07E0) * inv) >> 5;
    return ((redBlue ^ green) & 0x07E0) ^ redBlue;
}

inline uint32_t BlendPixel565(uint32_t color, uint32_t a, uint32_t dest)
{
    const uint32_t t = (((color & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
    const uint32_t source =
        ((t >> 8) & 0xF800) | ((((color & 0x0000FF00u) * a) >> 13) & 0x07E0) | ((t >> 3) & 0x001F);
    return (source + ScaleDest565(dest, a)) & 0xFFFF;
}

inline uint32_t BlendPremultipliedPixel565(uint32_t color, uint32_t a, uint32_t dest)
{
    return (PackRGB565(color) + ScaleDest565(dest, a)) & 0xFFFF;
}

inline uint32_t BlendChannelsPixel565(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t dest)
{
    const uint32_t redBlue = (red & 0x00FF0000u) | (blue >> 16);
    const uint32_t t = ((redBlue * a) >> 8) & 0x00FF00FFu;
    const uint32_t source =
        ((t >> 8) & 0xF800) | ((((green & 0x00FF0000u) * a) >> 21) & 0x07E0) | ((t >> 3) & 0x001F);
    return (source + ScaleDest565(dest, a)) & 0xFFFF;
}

// ---- 16-bit 555 ------------------------------------------------------------

inline uint32_t PackRGB555(uint32_t color)
{
    return ((color >> 9) & 0x7C00) | ((color >> 6) & 0x03E0) | ((color >> 3) & 0x001F);
}

inline uint32_t PackChannels555(uint32_t red, uint32_t green, uint32_t blue)
{
    return ((red >> 9) & 0x7C00) | ((green >> 14) & 0x03E0) | ((blue >> 19) & 0x001F);
}

// The unused top bit of the destination never reaches a channel.
inline uint32_t ScaleDest555(uint32_t dest, uint32_t a)
{
    const uint32_t inv = (255 - a) >> 3;
    return ((((dest & 0x7C1F) * inv) >> 5) & 0x7C1F) | ((((dest & 0x03E0) * inv) >> 5) & 0x03E0);
}

inline uint32_t BlendPixel555(uint32_t color, uint32_t a, uint32_t dest)
{
    const uint32_t t = (((color & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
    const uint32_t source =
        ((t >> 9) & 0x7C00) | ((((color & 0x0000FF00u) * a) >> 14) & 0x03E0) | ((t >> 3) & 0x001F);
    return (source + ScaleDest555(dest, a)) & 0xFFFF;
}

inline uint32_t BlendPremultipliedPixel555(uint32_t color, uint32_t a, uint32_t dest)
{
    return (PackRGB555(color) + ScaleDest555(dest, a)) & 0xFFFF;
}

inline uint32_t BlendChannelsPixel555(uint32_t red, uint32_t green, uint32_t blue, uint32_t a, uint32_t dest)
{
    const uint32_t redBlue = (red & 0x00FF0000u) | (blue >> 16);
    const uint32_t t = ((redBlue * a) >> 8) & 0x00FF00FFu;
    const uint32_t source =
        ((t >> 9) & 0x7C00) | ((((green & 0x00FF0000u) * a) >> 22) & 0x03E0) | ((t >> 3) & 0x001F);
    return (source + ScaleDest555(dest, a)) & 0xFFFF;
}

} // namespace Tern
