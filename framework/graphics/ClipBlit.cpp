#include "framework/graphics/ClipBlit.h"

namespace Tern
{

namespace
{

// Cuts the run [start, start + length) to [low, high) and moves the other
// side's coordinate by what the near end lost, or, when mirrored, by what
// the far end lost.
void CutRun(int64_t& start, int64_t& length, int64_t& other, int64_t low, int64_t high, bool mirrored)
{
    const int64_t nearCut = low - start;
    if (nearCut > 0)
    {
        start += nearCut;
        length -= nearCut;
        other += mirrored ? 0 : nearCut;
    }
    const int64_t farCut = (start + length) - high;
    if (farCut > 0)
    {
        length -= farCut;
        other += mirrored ? farCut : 0;
    }
}

} // namespace

bool ClipBlit(const Rect& srcBounds, const Rect& destBounds, BlitFacing facing, int& x, int& y, Rect& srcRect)
{
    const bool mirrored = facing == BlitFacing::Mirrored;
    int64_t sx = srcRect.mX;
    int64_t sy = srcRect.mY;
    int64_t w = srcRect.mWidth;
    int64_t h = srcRect.mHeight;
    int64_t dx = x;
    int64_t dy = y;

    CutRun(sx, w, dx, srcBounds.mX, int64_t(srcBounds.mX) + srcBounds.mWidth, mirrored);
    CutRun(sy, h, dy, srcBounds.mY, int64_t(srcBounds.mY) + srcBounds.mHeight, false);
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    CutRun(dx, w, sx, destBounds.mX, int64_t(destBounds.mX) + destBounds.mWidth, mirrored);
    CutRun(dy, h, sy, destBounds.mY, int64_t(destBounds.mY) + destBounds.mHeight, false);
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
