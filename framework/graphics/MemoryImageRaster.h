#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

class MemoryImage;

// The rasteriser's entry for a memory-image texture: runs the texture's
// alpha scan, takes its pixels (a texture without pixels draws nothing) and
// draws the strip. A null texture draws untextured. The clip must lie inside
// the destination pixels.
void RasterizeTriangles(const TexturedVertex* vertices, int count, MemoryImage* texture, const Color& color,
                        DrawMode mode, const Rect& clip, void* destBits, int destPitch, int pixelFormat,
                        bool blend, bool vertexColors);

} // namespace Tern
