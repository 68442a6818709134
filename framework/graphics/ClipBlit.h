#pragma once
// The cut of an unscaled blit, shared by memory images and surface writers.

#include <cstdint>

#include "framework/graphics/Rect.h"

namespace Tern
{

// Whether a blit puts source column i at x + i or, mirrored, at
// x + width - 1 - i.
enum class BlitFacing
{
    Straight,
    Mirrored,
};

// Cuts an unscaled blit to the source picture and then to the destination,
// moving the other side with it. Mirrored blits move their horizontal cuts
// the other way. Positions far outside stay representable through 64 bits.
// False when nothing is left.
bool ClipBlit(const Rect& srcBounds, const Rect& destBounds, BlitFacing facing, int& x, int& y,
              Rect& srcRect);

} // namespace Tern
