#pragma once
// What the surface writers read of a source image: its native (premultiplied,
// display-format) pixels by position, whether palettised or not, and the cut
// of an unscaled blit to the source picture and the destination.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class NativeDisplay;

namespace SurfaceDraw
{

// Native pixels indexed by pixel position (row x source width + column); a
// palettised source reads them through its indices.
struct NativeDirect
{
    const uint32_t* native;
    uint32_t operator[](size_t i) const { return native[i]; }
};

struct NativeIndexed
{
    const uint32_t* native;
    const uint8_t* indices;
    uint32_t operator[](size_t i) const { return native[indices[i]]; }
};

// Fetches the source's native pixels (made on first use) and calls body with
// the reader that fits its form; false, without calling, when there are none.
template <typename Body> bool WithNativePixels(MemoryImage* source, const NativeDisplay* display, Body body)
{
    const uint32_t* const native = source->GetNativeAlpha(display);
    if (native == nullptr)
    {
        return false;
    }
    if (source->mColorTable != nullptr)
    {
        // The 256-entry form is meaningless without the indices.
        if (source->mColorIndices == nullptr)
        {
            return false;
        }
        body(NativeIndexed{native, source->mColorIndices});
    }
    else
    {
        body(NativeDirect{native});
    }
    return true;
}

} // namespace SurfaceDraw

// Cuts an unscaled blit to the source picture and then to the destination,
// moving the other side with it. Mirrored blits put source column i at
// x + width - 1 - i, so their horizontal cuts move the other way. False when
// nothing is left.
inline bool DDImageDrawClipBlit(const Rect& srcBounds, const Rect& destBounds, bool mirrored, int& x, int& y,
                                Rect& srcRect)
{
    int64_t sx = srcRect.mX;
    int64_t sy = srcRect.mY;
    int64_t w = srcRect.mWidth;
    int64_t h = srcRect.mHeight;
    int64_t dx = x;
    int64_t dy = y;

    const int64_t srcLeft = int64_t(srcBounds.mX) - sx;
    if (srcLeft > 0)
    {
        sx += srcLeft;
        w -= srcLeft;
        dx += mirrored ? 0 : srcLeft;
    }
    const int64_t srcRight = (sx + w) - (int64_t(srcBounds.mX) + srcBounds.mWidth);
    if (srcRight > 0)
    {
        w -= srcRight;
        dx += mirrored ? srcRight : 0;
    }
    const int64_t srcTop = int64_t(srcBounds.mY) - sy;
    if (srcTop > 0)
    {
        sy += srcTop;
        h -= srcTop;
        dy += srcTop;
    }
    const int64_t srcBottom = (sy + h) - (int64_t(srcBounds.mY) + srcBounds.mHeight);
    if (srcBottom > 0)
    {
        h -= srcBottom;
    }
    if (w <= 0 || h <= 0)
    {
        return false;
    }

    const int64_t destLeft = int64_t(destBounds.mX) - dx;
    if (destLeft > 0)
    {
        sx += mirrored ? 0 : destLeft;
        w -= destLeft;
        dx += destLeft;
    }
    const int64_t destRight = (dx + w) - (int64_t(destBounds.mX) + destBounds.mWidth);
    if (destRight > 0)
    {
        sx += mirrored ? destRight : 0;
        w -= destRight;
    }
    const int64_t destTop = int64_t(destBounds.mY) - dy;
    if (destTop > 0)
    {
        sy += destTop;
        h -= destTop;
        dy += destTop;
    }
    const int64_t destBottom = (dy + h) - (int64_t(destBounds.mY) + destBounds.mHeight);
    if (destBottom > 0)
    {
        h -= destBottom;
    }
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    srcRect = Rect(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h));
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    return true;
}

} // namespace Tern
