#pragma once

#include <cstdint>

namespace Tern
{

struct TriTexture
{
    const uint32_t* bits; // 0xAARRGGBB texels, row after row
    int32_t width;        // texels per row
    int32_t texelCount;   // width * height
};

} // namespace Tern
