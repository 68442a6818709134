#pragma once

#include <cstdint>

#include "framework/rasteriser/PixelFormat.h"
#include "framework/rasteriser/RasterTexture.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

// Draws a strip of triangles (triangle k uses vertices k, k + 1, k + 2; odd
// ones with their winding reversed) into a block of pixels. Each triangle is
// clipped to the box x .. x + width - 1, y .. y + height - 1; pixels are
// covered by the top-left rule with centres at integer coordinates, so the
// box's last column and row are never written. A null texture draws
// untextured (vertex colours only); a texture without pixels draws nothing.
// The colour channels are 0..255; anything but opaque white tints. drawMode is
// accepted and not used. The box must lie inside the destination and within
// +-16383; a box beyond that draws nothing. Thread-safe: the working storage
// is on the stack, and the runs kept for sprite shapes are the calling
// thread's own.
void RasterizeTriangles(const TexturedVertex* vertices, int count, const RasterTexture* texture, int red,
                        int green, int blue, int alpha, int drawMode, int clipX, int clipY, int clipWidth,
                        int clipHeight, void* destBits, int destPitch, int pixelFormat, bool bilinear,
                        bool vertexColors);

} // namespace Tern
