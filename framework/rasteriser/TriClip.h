#pragma once

#include <cstdint>

namespace Tern
{

// The pixels a member may write: columns left .. right - 1, rows
// top .. bottom - 1. Every span is clamped to it, whatever the steps did.
struct TriClip
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

} // namespace Tern
