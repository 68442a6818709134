#pragma once
// Per-pixel arithmetic of the surface writers. Every channel is reached
// through its mask, shift, bit count and clamp table, never a fixed position,
// so one function serves 565, 555 and 32-bit pixels. Values are unsigned
// 32-bit; native source pixels carry premultiplied colour in the display's
// masks and their alpha in the top byte.

#include <cstdint>

#include "framework/graphics/LockedSurfaceTarget.h"

namespace Tern
{

// ((v & M) * f >> 8) & M: one channel scaled by f / 256.
inline uint32_t DDImageDrawScale(uint32_t v, const DDImageDrawChannel& ch, uint32_t f)
{
    return (((v & ch.mask) * f) >> 8) & ch.mask;
}

// All three channels of v scaled by f / 256.
inline uint32_t DDImageDrawAttenuate(uint32_t v, const DDImageDrawChannel* ch, uint32_t f)
{
    return DDImageDrawScale(v, ch[0], f) + DDImageDrawScale(v, ch[1], f) + DDImageDrawScale(v, ch[2], f);
}

// A premultiplied native pixel over the destination: N plus the destination
// attenuated by 256 - A.
inline uint32_t DDImageDrawOver(uint32_t v, uint32_t native, const DDImageDrawChannel* ch)
{
    return native + DDImageDrawAttenuate(v, ch, 256 - (native >> 24));
}

// An opaque native pixel tinted by c' = colour alpha x channel / 255.
inline uint32_t DDImageDrawTint(uint32_t native, const DDImageDrawChannel* ch, const uint32_t tint[3])
{
    return DDImageDrawScale(native, ch[0], tint[0]) | DDImageDrawScale(native, ch[1], tint[1]) |
           DDImageDrawScale(native, ch[2], tint[2]);
}

// A tinted native pixel blended with the destination, which keeps `keep` /
// 256 of itself.
inline uint32_t DDImageDrawTintOver(uint32_t v, uint32_t native, const DDImageDrawChannel* ch,
                                    const uint32_t tint[3], uint32_t keep)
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
inline uint32_t DDImageDrawClampAt(const DDImageDrawChannel& ch, uint32_t index)
{
    return uint32_t(ch.clamp[index]) << ch.shift;
}

// Each channel of v plus a constant k (in the channel's bits), saturating.
inline uint32_t DDImageDrawAddConstant(uint32_t v, const DDImageDrawChannel* ch, const uint32_t add[3])
{
    return DDImageDrawClampAt(ch[0], ((v & ch[0].mask) >> ch[0].shift) + add[0]) |
           DDImageDrawClampAt(ch[1], ((v & ch[1].mask) >> ch[1].shift) + add[1]) |
           DDImageDrawClampAt(ch[2], ((v & ch[2].mask) >> ch[2].shift) + add[2]);
}

// Each channel of v plus that of a native pixel, saturating.
inline uint32_t DDImageDrawAddNative(uint32_t v, uint32_t native, const DDImageDrawChannel* ch)
{
    return DDImageDrawClampAt(ch[0], ((v & ch[0].mask) + (native & ch[0].mask)) >> ch[0].shift) |
           DDImageDrawClampAt(ch[1], ((v & ch[1].mask) + (native & ch[1].mask)) >> ch[1].shift) |
           DDImageDrawClampAt(ch[2], ((v & ch[2].mask) + (native & ch[2].mask)) >> ch[2].shift);
}

// Each channel of v plus scale x (native channel) / 256, saturating; scale
// is colour alpha x colour channel / 255.
inline uint32_t DDImageDrawAddNativeScaled(uint32_t v, uint32_t native, const DDImageDrawChannel* ch,
                                           const uint32_t scale[3])
{
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t added = scale[i] * ((native & ch[i].mask) >> ch[i].shift) / 256;
        result |= DDImageDrawClampAt(ch[i], ((v & ch[i].mask) >> ch[i].shift) + added);
    }
    return result;
}

// colour alpha x channel / 255 for red, green and blue of a clamped colour.
inline void DDImageDrawTintOf(const Color& color, uint32_t tint[3])
{
    tint[0] = uint32_t(color.mAlpha) * uint32_t(color.mRed) / 255;
    tint[1] = uint32_t(color.mAlpha) * uint32_t(color.mGreen) / 255;
    tint[2] = uint32_t(color.mAlpha) * uint32_t(color.mBlue) / 255;
}

// Stores a computed value into a surface pixel: 16-bit surfaces keep the low
// 16 bits.
template <typename Pixel> inline void DDImageDrawStore(Pixel& pixel, uint32_t value)
{
    pixel = static_cast<Pixel>(value);
}

} // namespace Tern
