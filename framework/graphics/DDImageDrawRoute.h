#pragma once
// Small routing decisions shared by the surface image's drawing files.

#include "framework/graphics/DDImage.h"

namespace Tern
{

// The picture has a surface, or one can be made from it now. When it cannot,
// the draw belongs in memory: drawing nothing would lose it.
inline bool DDImageDrawHasSurface(DDImage& image)
{
    return image.mSurface != nullptr || image.GenerateSurface();
}

// The memory-image drawing may run: its pixels exist or can be read back. A
// surface that may not be read, or fails to lock, gives none, and the draw
// is skipped rather than written through a null pointer.
inline bool DDImageDrawCanUseMemory(DDImage& image)
{
    return image.GetBits() != nullptr;
}

// Runs the surface drawer for the mode; other modes draw nothing. Once the
// surface was written, the memory copies are stale.
template <typename Normal, typename Additive>
void DDImageDrawByMode(DDImage& image, DrawMode mode, const Normal& normal, const Additive& additive)
{
    bool wrote = false;
    if (mode == DrawMode::Normal)
    {
        wrote = normal();
    }
    else if (mode == DrawMode::Additive)
    {
        wrote = additive();
    }
    if (wrote)
    {
        image.DropMemoryCopies();
    }
}

} // namespace Tern
