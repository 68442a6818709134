// Fills and lines of memory images: the walks of the surface writers over
// 8888 bits, with the straight-alpha blends of memory pixels.

#include "framework/graphics/LineWalk.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRows.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RowWalks.h"

namespace Tern
{

// Fills the part of rect inside the image. The mode is not looked at: an opaque colour replaces
// the pixels, another is blended over them. The bits are marked even if nothing of rect is left.
void MemoryImage::FillRect(const Rect& rect, const Color& color, DrawMode)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const Rect area = rect.Intersection(GetBounds());
    if (area.mWidth > 0 && area.mHeight > 0)
    {
        const Color c = ClampColor(color);
        const MemoryImageRows rows(bits, mWidth, mHeight);
        // The test uses the clamped colour, so an alpha above 255 counts as opaque too. The old
        // pixel has no say in the result then, and one packed value serves the whole area.
        if (c.mAlpha == 255)
        {
            const uint32_t packed = c.ToInt();
            ChangeRectPixels<uint32_t>(rows, area, [packed](uint32_t) { return packed; });
        }
        else
        {
            ChangeRectPixels<uint32_t>(rows, area,
                                       [&c](uint32_t pixel)
                                       { return BlendOver(pixel, c.mRed, c.mGreen, c.mBlue, c.mAlpha); });
        }
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const Rect area = rect.Intersection(GetBounds());
    if (area.mWidth > 0 && area.mHeight > 0)
    {
        // Alpha and colour both become 0, with no blend.
        ChangeRectPixels<uint32_t>(MemoryImageRows(bits, mWidth, mHeight), area, [](uint32_t) { return 0u; });
        // Blits read the flags without a scan; a cleared hole must send them
        // down the exact path.
        if (!mForcedMode)
        {
            // A forced mode keeps the flags it was given. Otherwise the flag is set even if rect
            // missed the image, which merely sends BlitNormal down its per-pixel way.
            mHasTrans = true;
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                           DrawMode mode)
{
    Rect straight;
    // A line that can be drawn as a rectangle goes to FillRect, which cuts it to the image and
    // marks the bits itself, hence the early return.
    if (StraightLineRect(startX, startY, endX, endY, straight))
    {
        FillRect(straight, color, mode);
        return;
    }
    if (mode == DrawMode::Normal)
    {
        DrawLineNormal(startX, startY, endX, endY, color);
    }
    else if (mode == DrawMode::Additive)
    {
        DrawLineAdditive(startX, startY, endX, endY, color);
    }
    else
    {
        return;
    }
    // The two line walks do not mark the bits themselves, so it is done here for both.
    MarkBitsChanged();
}

void MemoryImage::DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const Color c = ClampColor(color);
    // The rounding takes a full channel to 254, as 255 * 255 + 127 is 65152 and the shift drops
    // the rest; 0 stays 0. An opaque line can so differ by one from a fill of the same colour.
    const uint32_t solid = 0xFF000000u | (uint32_t((c.mRed * 255 + 127) >> 8) << 16) |
                           (uint32_t((c.mGreen * 255 + 127) >> 8) << 8) |
                           uint32_t((c.mBlue * 255 + 127) >> 8);
    ChangeLinePixels<kMemoryLineRules, uint32_t>(
        MemoryImageRows(bits, mWidth, mHeight), startX, startY, endX, endY,
        [&](uint32_t pixel)
        { return c.mAlpha == 255 ? solid : BlendOver(pixel, c.mRed, c.mGreen, c.mBlue, c.mAlpha); });
}

void MemoryImage::DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const Color c = ClampColor(color);
    // The colour is weighted by its alpha once, before the walk: red 200 at alpha 128 adds 25600 /
    // 255, cut to 100.
    const uint32_t addRed = uint32_t(c.mRed * c.mAlpha / 255);
    const uint32_t addGreen = uint32_t(c.mGreen * c.mAlpha / 255);
    const uint32_t addBlue = uint32_t(c.mBlue * c.mAlpha / 255);
    // Clamping keeps the added terms within 0 to 255, so the table is indexed at 510 at most.
    const uint8_t* const saturation = GetSaturationTable();
    ChangeLinePixels<kMemoryLineRules, uint32_t>(
        MemoryImageRows(bits, mWidth, mHeight), startX, startY, endX, endY,
        [&](uint32_t pixel)
        {
            // The result is opaque whatever alpha the pixel had. A red of 200 with 100 added reads
            // the table at 300.
            return 0xFF000000u | (uint32_t(saturation[((pixel >> 16) & 0xFF) + addRed]) << 16) |
                   (uint32_t(saturation[((pixel >> 8) & 0xFF) + addGreen]) << 8) |
                   uint32_t(saturation[(pixel & 0xFF) + addBlue]);
        });
}

} // namespace Tern
