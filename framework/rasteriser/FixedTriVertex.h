#pragma once

#include <cstdint>

namespace Tern
{

// A triangle corner after set-up: position 16.16, colour channels 8.16,
// texture coordinates 16.16 texels.
struct FixedTriVertex
{
    int32_t x;
    int32_t y;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t u;
    int32_t v;
};

} // namespace Tern
