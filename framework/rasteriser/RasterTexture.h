#pragma once

#include <cstdint>

namespace Tern
{

// What the rasteriser needs of a texture image. The caller has already run
// its alpha scan, so the two flags are current.
struct RasterTexture
{
    const uint32_t* pixels; // 0xAARRGGBB, rows from the top, no padding
    int width;
    int height;
    bool hasTrans; // some texels fully transparent
    bool hasAlpha; // some texels partly transparent
};

} // namespace Tern
