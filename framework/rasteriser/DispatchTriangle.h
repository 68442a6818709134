#pragma once

#include <cstdint>

#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/PixelFormat.h"
#include "framework/rasteriser/TriClip.h"
#include "framework/rasteriser/TriColor.h"
#include "framework/rasteriser/TriTexture.h"

namespace Tern
{

using FillTriangleFunc = void (*)(const FixedTriVertex* vertices, void* destBits, int32_t destPitch,
                                  const TriTexture* texture, const TriColor* color, const TriClip* clip);

// Bits of the 7-bit index that picks a member.
enum TriVariantBits
{
    TriVariant_Bilinear = 0x01,
    TriVariant_GlobalColor = 0x02,
    TriVariant_VertexColors = 0x04,
    TriVariant_Alpha = 0x08,
    TriVariant_Textured = 0x10,
    TriVariant_Format888 = 0x20,
    TriVariant_Format565 = 0x40,
    TriVariant_Format555 = 0x60,
    TriVariant_FormatMask = 0x60,
};

inline constexpr int kTriVariantCount = 128;

constexpr int TriVariantIndex(bool textured, bool alphaPath, bool vertexColors, bool globalColor,
                              int32_t pixelFormat, bool bilinear)
{
    int index = (textured ? TriVariant_Textured : 0) | (alphaPath ? TriVariant_Alpha : 0) |
                (vertexColors ? TriVariant_VertexColors : 0) | (globalColor ? TriVariant_GlobalColor : 0) |
                (bilinear ? TriVariant_Bilinear : 0);
    if (pixelFormat == PixelFormat_888)
    {
        index |= TriVariant_Format888;
    }
    else if (pixelFormat == PixelFormat_565)
    {
        index |= TriVariant_Format565;
    }
    else if (pixelFormat == PixelFormat_555)
    {
        index |= TriVariant_Format555;
    }
    return index;
}

// The index of the member that serves an entry: untextured entries ignore the
// alpha and bilinear bits, and without vertex colours all share member 0x00,
// which draws nothing.
constexpr int TriMemberIndex(int index)
{
    if (index & TriVariant_Textured)
    {
        return index;
    }
    if (!(index & TriVariant_VertexColors))
    {
        return 0x00;
    }
    return (index & (TriVariant_FormatMask | TriVariant_VertexColors | TriVariant_GlobalColor));
}

// The member serving an entry of the 128-entry table.
FillTriangleFunc GetFillTriangle(int index);

// Strip pairs (triangles 0, 1, 2 and 1, 3, 2 of four corners) are drawn in
// one go by textured members without vertex colours; other entries give null
// and their pairs are drawn triangle by triangle.
FillTriangleFunc GetFillTrianglePair(int index);

// Picks the member for the triangle's features and the destination format and
// draws the triangle; only pixels inside the clip are written.
void DispatchTriangle(bool textured, bool alphaPath, bool vertexColors, bool globalColor,
                      const FixedTriVertex* vertices, void* destBits, int32_t destPitch,
                      const TriTexture* texture, const TriColor* color, int32_t pixelFormat, bool bilinear,
                      const TriClip* clip);

} // namespace Tern
