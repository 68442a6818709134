#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/rasteriser/DispatchTriangle.h"
#include "framework/rasteriser/FixedTriVertex.h"

namespace TriTest
{

// 8.16 channels of a 0xAARRGGBB colour, in FixedTriVertex order.
struct Channels
{
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
};

inline Channels ChannelsOf(uint32_t argb)
{
    return {int32_t((argb >> 24) << 16), int32_t(((argb >> 16) & 0xFF) << 16),
            int32_t(((argb >> 8) & 0xFF) << 16), int32_t((argb & 0xFF) << 16)};
}

inline int BytesPerPixel(int index)
{
    return (index & Tern::TriVariant_FormatMask) >= Tern::TriVariant_Format565 ? 2 : 4;
}

// One pixel drawn by the member serving `index`: an 8x8 destination filled
// with `dest` is covered by a triangle whose u, v and channels are the same
// at every corner, over a 4x4 texture of `texel`; pixel (2, 2) is returned.
struct Probe
{
    int index;
    uint32_t texel;
    int32_t u; // 16.16 texels
    int32_t v;
    Tern::TriColor color;
    Channels channels;
    uint32_t dest;
};

inline const int32_t kTexelCentre = 0x18000; // centre of texel (1, 1)
inline const int32_t kTexelCorner = 0x20000; // halfway between four centres
inline const int32_t kTextureSize = 4;

inline uint32_t DrawProbe(const Probe& probe)
{
    const int bytes = BytesPerPixel(probe.index);
    const int pitch = 8 * bytes;
    std::vector<unsigned char> dest(size_t(pitch) * 8);
    for (int i = 0; i < 64; ++i)
    {
        if (bytes == 4)
        {
            std::memcpy(&dest[size_t(i) * 4], &probe.dest, 4);
        }
        else
        {
            const uint16_t d = uint16_t(probe.dest);
            std::memcpy(&dest[size_t(i) * 2], &d, 2);
        }
    }
    std::vector<uint32_t> texels(kTextureSize * kTextureSize, probe.texel);
    const Tern::TriTexture texture = {texels.data(), kTextureSize, kTextureSize * kTextureSize};
    Tern::FixedTriVertex corners[3];
    const int32_t xs[3] = {0, 16 << 16, 0};
    const int32_t ys[3] = {0, 0, 16 << 16};
    for (int i = 0; i < 3; ++i)
    {
        corners[i] = {xs[i],
                      ys[i],
                      probe.channels.alpha,
                      probe.channels.red,
                      probe.channels.green,
                      probe.channels.blue,
                      probe.u,
                      probe.v};
    }
    const Tern::TriClip clip = {0, 0, 8, 8};
    Tern::GetFillTriangle(probe.index)(corners, dest.data(), pitch, &texture, &probe.color, &clip);
    const size_t at = (size_t(2) * 8 + 2) * size_t(bytes);
    if (bytes == 4)
    {
        uint32_t result;
        std::memcpy(&result, &dest[at], 4);
        return result;
    }
    uint16_t result;
    std::memcpy(&result, &dest[at], 2);
    return result;
}

inline const Tern::TriColor kWhite = {255, 255, 255, 255};

} // namespace TriTest
