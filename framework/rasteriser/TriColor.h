#pragma once

#include <cstdint>

namespace Tern
{

// The draw colour, each channel 0..255.
struct TriColor
{
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
};

} // namespace Tern
