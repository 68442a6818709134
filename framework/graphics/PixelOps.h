#pragma once
// Per-pixel arithmetic of every drawing destination: the 8888 pixels of
// memory images as whole words, and surface pixels (565, 555, 32-bit)
// through each channel's mask, shift, bit count and clamp table, so that one
// function serves all three. Values are unsigned 32-bit; native source pixels
// carry premultiplied colour in the display's masks and their alpha in the
// top byte.

#include <cmath>
#include <cstdint>

#include "framework/graphics/Color.h"

namespace Tern
{

inline int ClampChannel(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// Colours are kept unclamped as values; a draw compares with White first and
// then clamps, so the channels index the 512-entry tables safely.
inline Color ClampColor(const Color& color)
{
    return Color(ClampChannel(color.mRed), ClampChannel(color.mGreen), ClampChannel(color.mBlue),
                 ClampChannel(color.mAlpha));
}

// Truncation toward zero that cannot overflow: NaN gives 0, values beyond
// the int range give its ends.
inline int TruncToInt(double value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 2147483647.0)
    {
        return 2147483647;
    }
    if (value <= -2147483648.0)
    {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

inline int64_t TruncToInt64(double value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 9.0e18)
    {
        return INT64_C(9000000000000000000);
    }
    if (value <= -9.0e18)
    {
        return -INT64_C(9000000000000000000);
    }
    return static_cast<int64_t>(value);
}

// An opaque fill's channel in the surface's bits: channel + 1 scaled by the
// mask over 256, so 255 fills the mask and 0 stays 0.
inline uint32_t OpaqueFillBits(uint32_t channel, uint32_t mask)
{
    return (((channel + 1) * mask) >> 8) & mask;
}

// ---- Memory pixels: 8888 words, straight alpha ----

// The colour channels of dest moved toward the source's by f / 256; blue
// rounds its two terms apart, as memory blends always have.
inline uint32_t MixChannels(uint32_t dest, uint32_t sRed, uint32_t sGreen, uint32_t sBlue, uint32_t f)
{
    const uint32_t red = (((dest >> 16) & 0xFF) * (256 - f) + sRed * f) >> 8;
    const uint32_t green = (((dest >> 8) & 0xFF) * (256 - f) + sGreen * f) >> 8;
    const uint32_t blue = (((dest & 0xFF) * (256 - f)) >> 8) + ((sBlue * f) >> 8);
    return (red << 16) | (green << 8) | blue;
}

// Source over a destination taken as opaque: the weight is the source alpha
// and the result is opaque.
inline uint32_t BlendOverOpaque(uint32_t dest, uint32_t source)
{
    return 0xFF000000u |
           MixChannels(dest, (source >> 16) & 0xFF, (source >> 8) & 0xFF, source & 0xFF, source >> 24);
}

// Source over destination, respecting the destination's alpha. The source
// channels and alpha are 0..255. A result of alpha 0 leaves the pixel.
inline uint32_t BlendOver(uint32_t dest, uint32_t sRed, uint32_t sGreen, uint32_t sBlue, uint32_t sAlpha)
{
    const uint32_t dAlpha = dest >> 24;
    if (dAlpha == 255)
    {
        return 0xFF000000u | MixChannels(dest, sRed, sGreen, sBlue, sAlpha);
    }
    const uint32_t newAlpha = dAlpha + (255 - dAlpha) * sAlpha / 255;
    if (newAlpha == 0)
    {
        return dest;
    }
    return (newAlpha << 24) | MixChannels(dest, sRed, sGreen, sBlue, sAlpha * 255 / newAlpha);
}

inline uint32_t BlendOverPixel(uint32_t dest, uint32_t source)
{
    return BlendOver(dest, (source >> 16) & 0xFF, (source >> 8) & 0xFF, source & 0xFF, source >> 24);
}

// The coloured composite of a normal blit: the source tinted by the colour,
// its alpha scaled by the colour's alpha. Returns dest when nothing shows.
inline uint32_t BlendColored(uint32_t dest, uint32_t source, const Color& color)
{
    const uint32_t e = uint32_t(color.mAlpha) * (source >> 24) / 255;
    if (e == 0)
    {
        return dest;
    }
    const uint32_t dAlpha = dest >> 24;
    const uint32_t newAlpha = dAlpha == 255 ? 255 : dAlpha + (255 - dAlpha) * e / 255;
    const uint32_t f = dAlpha == 255 ? e : e * 255 / newAlpha;
    const uint32_t sRed = (source >> 16) & 0xFF;
    const uint32_t sGreen = (source >> 8) & 0xFF;
    const uint32_t sBlue = source & 0xFF;
    const uint32_t red = (((f * sRed * uint32_t(color.mRed)) >> 8) + (256 - f) * ((dest >> 16) & 0xFF)) >> 8;
    const uint32_t green =
        (((f * sGreen * uint32_t(color.mGreen)) >> 8) + (256 - f) * ((dest >> 8) & 0xFF)) >> 8;
    const uint32_t blue = ((f * sBlue * uint32_t(color.mBlue)) >> 16) + (((256 - f) * (dest & 0xFF)) >> 8);
    return (newAlpha << 24) | (red << 16) | (green << 8) | blue;
}

// The additive composite: each channel saturates, the alpha stays. hasAlpha
// is the source image's flag: only then does the source alpha scale it.
// scale holds alpha x channel / 255 of a non-white colour.
// Adds the colour bytes of add to those of dest, each saturating at 255 as
// the saturation table does, all three at once; dest's alpha stays.
inline uint32_t AddSaturated(uint32_t dest, uint32_t add)
{
    uint32_t redBlue = (dest & 0xFF00FFu) + (add & 0xFF00FFu);
    uint32_t green = (dest & 0xFF00u) + (add & 0xFF00u);
    const uint32_t redBlueCarry = redBlue & 0x1000100u;
    const uint32_t greenCarry = green & 0x10000u;
    redBlue = (redBlue | (redBlueCarry - (redBlueCarry >> 8))) & 0xFF00FFu;
    green = (green | (greenCarry - (greenCarry >> 8))) & 0xFF00u;
    return (dest & 0xFF000000u) | redBlue | green;
}

template <bool White, bool HasAlpha>
inline uint32_t AddPixelT(uint32_t dest, uint32_t source, const uint32_t scale[3], const uint8_t* saturation)
{
    const uint32_t sAlpha = source >> 24;
    if (White)
    {
        // s, or s x alpha / 256 per channel, computed two channels at a time.
        if (!HasAlpha)
        {
            return AddSaturated(dest, source);
        }
        const uint32_t redBlue = (((source & 0xFF00FFu) * sAlpha) >> 8) & 0xFF00FFu;
        const uint32_t green = (((source & 0xFF00u) * sAlpha) >> 8) & 0xFF00u;
        return AddSaturated(dest, redBlue | green);
    }
    const uint32_t sRed = (source >> 16) & 0xFF;
    const uint32_t sGreen = (source >> 8) & 0xFF;
    const uint32_t sBlue = source & 0xFF;
    uint32_t addRed;
    uint32_t addGreen;
    uint32_t addBlue;
    if (HasAlpha)
    {
        addRed = (scale[0] * sRed) * sAlpha / 65536;
        addGreen = (scale[1] * sGreen) * sAlpha / 65536;
        addBlue = ((scale[2] * sBlue) / 256) * sAlpha / 256;
    }
    else
    {
        addRed = (scale[0] * sRed) / 256;
        addGreen = (scale[1] * sGreen) / 256;
        addBlue = (scale[2] * sBlue) / 256;
    }
    return (dest & 0xFF000000u) | (uint32_t(saturation[((dest >> 16) & 0xFF) + addRed]) << 16) |
           (uint32_t(saturation[((dest >> 8) & 0xFF) + addGreen]) << 8) |
           uint32_t(saturation[(dest & 0xFF) + addBlue]);
}

// colour alpha x channel / 255 for red, green and blue of a clamped colour:
// the additive scale, and the tint of a coloured surface blit.
inline void AlphaWeightedChannels(const Color& color, uint32_t scale[3])
{
    scale[0] = uint32_t(color.mAlpha) * uint32_t(color.mRed) / 255;
    scale[1] = uint32_t(color.mAlpha) * uint32_t(color.mGreen) / 255;
    scale[2] = uint32_t(color.mAlpha) * uint32_t(color.mBlue) / 255;
}

// The additive pixel as a distinct type per case, so it is inlined into the
// loop it is handed to.
template <bool White, bool HasAlpha> struct AddPixelOp
{
    uint32_t operator()(uint32_t dest, uint32_t source, const uint32_t scale[3],
                        const uint8_t* saturation) const
    {
        return AddPixelT<White, HasAlpha>(dest, source, scale, saturation);
    }
};

// Calls body with Op<White, HasAlpha>() for the additive case at hand,
// chosen once outside the pixel loop.
template <template <bool, bool> class Op, typename Body>
inline void WithAddCase(bool white, bool hasAlpha, Body body)
{
    if (white)
    {
        if (hasAlpha)
        {
            body(Op<true, true>());
        }
        else
        {
            body(Op<true, false>());
        }
    }
    else if (hasAlpha)
    {
        body(Op<false, true>());
    }
    else
    {
        body(Op<false, false>());
    }
}

// Calls body with the additive pixel operation for the case at hand.
template <typename Body> inline void WithAddPixel(bool white, bool hasAlpha, Body body)
{
    WithAddCase<AddPixelOp>(white, hasAlpha, body);
}

// ---- Surface pixels, channel by channel ----

// Where one channel sits in a surface pixel, and its saturation table.
struct PixelChannel
{
    uint32_t mask;
    int shift;
    int bits;             // 1..8
    const int32_t* clamp; // 2 * max + 1 entries, entry i = min(i, max)
};

// ((v & M) * f >> 8) & M: one channel scaled by f / 256.
inline uint32_t ScaleChannel(uint32_t v, const PixelChannel& ch, uint32_t f)
{
    return (((v & ch.mask) * f) >> 8) & ch.mask;
}

// All three channels of v scaled by f / 256.
inline uint32_t ScaleChannels(uint32_t v, const PixelChannel* ch, uint32_t f)
{
    return ScaleChannel(v, ch[0], f) + ScaleChannel(v, ch[1], f) + ScaleChannel(v, ch[2], f);
}

// A premultiplied native pixel over the destination: N plus the destination
// attenuated by 256 - A.
inline uint32_t NativeOver(uint32_t v, uint32_t native, const PixelChannel* ch)
{
    return native + ScaleChannels(v, ch, 256 - (native >> 24));
}

// An opaque native pixel tinted by c' = colour alpha x channel / 255.
inline uint32_t TintNative(uint32_t native, const PixelChannel* ch, const uint32_t tint[3])
{
    return ScaleChannel(native, ch[0], tint[0]) | ScaleChannel(native, ch[1], tint[1]) |
           ScaleChannel(native, ch[2], tint[2]);
}

// A tinted native pixel blended with the destination, which keeps `keep` /
// 256 of itself.
inline uint32_t TintNativeOver(uint32_t v, uint32_t native, const PixelChannel* ch, const uint32_t tint[3],
                               uint32_t keep)
{
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t mask = ch[i].mask;
        result |= (((native & mask) * tint[i] + (v & mask) * keep) >> 8) & mask;
    }
    return result;
}

// Saturating add of a channel value already in the channel's bits.
inline uint32_t SaturateChannel(const PixelChannel& ch, uint32_t index)
{
    return uint32_t(ch.clamp[index]) << ch.shift;
}

// Each channel of v plus a constant k (in the channel's bits), saturating.
inline uint32_t AddConstantSaturated(uint32_t v, const PixelChannel* ch, const uint32_t add[3])
{
    return SaturateChannel(ch[0], ((v & ch[0].mask) >> ch[0].shift) + add[0]) |
           SaturateChannel(ch[1], ((v & ch[1].mask) >> ch[1].shift) + add[1]) |
           SaturateChannel(ch[2], ((v & ch[2].mask) >> ch[2].shift) + add[2]);
}

// Each channel of v plus that of a native pixel, saturating.
inline uint32_t AddNativeSaturated(uint32_t v, uint32_t native, const PixelChannel* ch)
{
    return SaturateChannel(ch[0], ((v & ch[0].mask) + (native & ch[0].mask)) >> ch[0].shift) |
           SaturateChannel(ch[1], ((v & ch[1].mask) + (native & ch[1].mask)) >> ch[1].shift) |
           SaturateChannel(ch[2], ((v & ch[2].mask) + (native & ch[2].mask)) >> ch[2].shift);
}

// Each channel of v plus scale x (native channel) / 256, saturating; scale
// is colour alpha x colour channel / 255.
inline uint32_t AddNativeScaledSaturated(uint32_t v, uint32_t native, const PixelChannel* ch,
                                         const uint32_t scale[3])
{
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t added = scale[i] * ((native & ch[i].mask) >> ch[i].shift) / 256;
        result |= SaturateChannel(ch[i], ((v & ch[i].mask) >> ch[i].shift) + added);
    }
    return result;
}

// How a surface rounds the blends it works out itself from 8-bit colour: a
// volatile source's straight ARGB and a translucent fill's colour. Native
// sources were premultiplied and rounded when their cache was made, so their
// blends need none of this. 16-bit masks leave room in 32 bits for M x c x A
// (at most 4.13e9, for the red of 565) and for rounding terms; 32-bit masks
// do not, and their writers have always rounded down.
struct SurfaceRounding
{
    // Whether a straight channel is weighted as M x c x A / 256 in one product
    // or as M x (c x A / 256).
    bool straightWholeProduct;
    // Added to c x A before the shift when a fill premultiplies its colour.
    uint32_t premultiplyBias;
    // Whether the destination a fill keeps is rounded up by its mask.
    bool keptRoundedByMask;
};

constexpr SurfaceRounding kNarrowSurfaceRounding = {
    .straightWholeProduct = true, .premultiplyBias = 128, .keptRoundedByMask = true};
constexpr SurfaceRounding kWideSurfaceRounding = {
    .straightWholeProduct = false, .premultiplyBias = 127, .keptRoundedByMask = false};

template <typename Pixel> constexpr SurfaceRounding SurfaceRoundingOf()
{
    return sizeof(Pixel) == 2 ? kNarrowSurfaceRounding : kWideSurfaceRounding;
}

// A straight ARGB pixel over the destination, each channel rounded by half
// its mask.
template <SurfaceRounding Rounding>
inline uint32_t StraightOver(uint32_t v, uint32_t argb, const PixelChannel* ch)
{
    const uint32_t a = argb >> 24;
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t mask = ch[c].mask;
        const uint32_t value = (argb >> (16 - 8 * c)) & 0xFF;
        const uint32_t weighted =
            Rounding.straightWholeProduct ? (mask * value * a) / 256 : mask * ((value * a) / 256);
        result |= (((v & mask) * (256 - a) + weighted + (mask >> 1)) >> 8) & mask;
    }
    return result;
}

// A fill colour premultiplied by its alpha, in the channels' bits.
template <SurfaceRounding Rounding> inline uint32_t PremultipliedFill(const Color& c, const PixelChannel* ch)
{
    const uint32_t channel[3] = {uint32_t(c.mRed), uint32_t(c.mGreen), uint32_t(c.mBlue)};
    const uint32_t alpha = uint32_t(c.mAlpha);
    uint32_t source = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t premultiplied = ((channel[i] * alpha + Rounding.premultiplyBias) >> 8) + 1;
        source += ((premultiplied * ch[i].mask) >> 8) & ch[i].mask;
    }
    return source;
}

// What a translucent fill keeps of the destination: keep / 256 of each
// channel.
template <SurfaceRounding Rounding>
inline uint32_t KeptUnderFill(uint32_t v, const PixelChannel* ch, uint32_t keep)
{
    uint32_t dest = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t mask = ch[i].mask;
        dest += (((v & mask) * keep + (Rounding.keptRoundedByMask ? mask : 0u)) >> 8) & mask;
    }
    return dest;
}

// Stores a computed value into a surface pixel: 16-bit surfaces keep the low
// 16 bits.
template <typename Pixel> inline void StorePixel(Pixel& pixel, uint32_t value)
{
    pixel = static_cast<Pixel>(value);
}

} // namespace Tern
