#pragma once
// The memory a surface device context draws on.

#include <cstdint>

namespace Platform
{

// A locked surface's memory as a device context draws on it. bitCount is 16
// or 32; the masks say where red, green and blue sit (zero masks mean 555 for
// 16 bits and 888 for 32). Alpha bits outside the masks are kept.
struct SurfaceDCBitmap
{
    void* pixels;
    int pitch;
    int width;
    int height;
    int bitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

} // namespace Platform
