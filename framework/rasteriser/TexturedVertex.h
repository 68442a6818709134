#pragma once

#include <cstdint>

namespace Tern
{

// One corner of a drawn triangle. The field order is fixed: callers fill
// arrays of these and hand them over as they stand.
struct TexturedVertex
{
    float x; // destination pixels
    float y;
    float u;        // fraction of the texture's width
    float v;        // fraction of the texture's height
    uint32_t color; // 0xAARRGGBB
};

} // namespace Tern
