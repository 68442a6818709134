#pragma once

#include <cstdint>

#include "framework/rasteriser/TriTexture.h"

namespace Tern
{

// The largest multiple of 65536 not above x.
inline int32_t FixedFloor(int32_t x)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) & 0xFFFF0000u);
}

// Texels are addressed by one linear index, so u past a row's end runs into
// the next row; an index outside the texture reads as transparent black.
inline uint32_t ReadTexel(const TriTexture& texture, int64_t index)
{
    return static_cast<uint64_t>(index) < static_cast<uint64_t>(texture.texelCount) ? texture.bits[index] : 0;
}

// u and v are 16.16 texels held in wrapping words.
inline uint32_t PointSample(const TriTexture& texture, uint32_t u, uint32_t v)
{
    // Signed, so a coordinate just below 0 stays next to the texture rather
    // than landing on a far texel.
    const int64_t index =
        int64_t(static_cast<int32_t>(v) >> 16) * texture.width + (static_cast<int32_t>(u) >> 16);
    return ReadTexel(texture, index);
}

// The pixels first .. end - 1 of a span read texels from inside the texture's
// rectangle (whole rows only), so they need no bounds check; the pixels before
// and after go through PointSample. u and v are affine along the span, so each
// texel coordinate is monotonic and the inside pixels are one run.
struct TriTexelRun
{
    int32_t first;
    int32_t end;
};

// The texture's rectangle in 16.16 texels: whole rows only.
struct TriTexelBox
{
    int64_t uLimit;
    int64_t vLimit;
};

inline TriTexelBox TexelBoxOf(const TriTexture& texture)
{
    if (texture.width <= 0 || texture.texelCount <= 0)
    {
        return {0, 0};
    }
    return {int64_t(texture.width) << 16, int64_t(texture.texelCount / texture.width) << 16};
}

[[gnu::always_inline]] inline TriTexelRun FindTexelRun(const TriTexelBox& box, uint32_t u, uint32_t v,
                                                       uint32_t du, uint32_t dv, int32_t count)
{
    if (count <= 0)
    {
        return {0, 0};
    }
    const int64_t uLimit = box.uLimit;
    const int64_t vLimit = box.vLimit;
    // Unwrapped values: inside the rectangle they equal the wrapping words.
    const int64_t u0 = static_cast<int32_t>(u);
    const int64_t v0 = static_cast<int32_t>(v);
    const int64_t uStep = static_cast<int32_t>(du);
    const int64_t vStep = static_cast<int32_t>(dv);
    auto inside = [&](int32_t i)
    {
        const int64_t uAt = u0 + uStep * i;
        const int64_t vAt = v0 + vStep * i;
        return uAt >= 0 && uAt < uLimit && vAt >= 0 && vAt < vLimit;
    };
    int32_t first = 0;
    while (first < count && !inside(first))
    {
        ++first;
    }
    int32_t end = count;
    while (end > first && !inside(end - 1))
    {
        --end;
    }
    return {first, end};
}

// Returns the premultiplied sample with its filtered alpha in the top byte.
// read(index) gives the texel at a linear index.
template <class Read>
[[gnu::always_inline]] inline uint32_t BilinearSampleWith(int32_t width, uint32_t u, uint32_t v, Read&& read)
{
    // Texel centres lie half a texel in from the texel edges.
    const uint32_t su = u - 0x8000u;
    const uint32_t sv = v - 0x8000u;
    const uint32_t fu = su & 0xFFFF0000u;
    const uint32_t fv = sv & 0xFFFF0000u;
    const int64_t index = int64_t(static_cast<int32_t>(fv) >> 16) * width + (static_cast<int32_t>(fu) >> 16);
    const uint32_t t00 = read(index);
    const uint32_t t10 = read(index + 1);
    const uint32_t t01 = read(index + width);
    const uint32_t t11 = read(index + width + 1);

    const uint32_t ku = ((su - fu) & 0xFFFE) + 1;
    const uint32_t kv = ((sv - fv) & 0xFFFE) + 1;
    const uint32_t w00 = ((((65536 - ku) * (65536 - kv)) >> 16) * (t00 >> 24)) >> 16;
    const uint32_t w10 = (((ku * (65536 - kv)) >> 16) * (t10 >> 24)) >> 16;
    const uint32_t w01 = ((((65536 - ku) * kv) >> 16) * (t01 >> 24)) >> 16;
    const uint32_t w11 = (((ku * kv) >> 16) * (t11 >> 24)) >> 16;

    const uint32_t redBlue = (((t00 & 0x00FF00FFu) * w00 + (t10 & 0x00FF00FFu) * w10 +
                               (t01 & 0x00FF00FFu) * w01 + (t11 & 0x00FF00FFu) * w11) >>
                              8) &
                             0x00FF00FFu;
    const uint32_t green = (((t00 & 0x0000FF00u) * w00 + (t10 & 0x0000FF00u) * w10 +
                             (t01 & 0x0000FF00u) * w01 + (t11 & 0x0000FF00u) * w11) >>
                            8) &
                           0x0000FF00u;
    return (((w00 + w10 + w01 + w11) & 0xFF) << 24) | redBlue | green;
}

// Every read checked: texels outside the texture count as transparent.
inline uint32_t BilinearSample(const TriTexture& texture, uint32_t u, uint32_t v)
{
    return BilinearSampleWith(texture.width, u, v, [&](int64_t index) { return ReadTexel(texture, index); });
}

// The box of bilinear sample positions whose four texels all lie inside the
// texture: shifted by half a texel, one texel in from the right and bottom.
inline TriTexelBox BilinearBoxOf(const TriTexture& texture)
{
    const TriTexelBox box = TexelBoxOf(texture);
    if (box.uLimit < 0x20000 || box.vLimit < 0x20000)
    {
        return {0, 0};
    }
    return {box.uLimit - 0x10000, box.vLimit - 0x10000};
}

} // namespace Tern
