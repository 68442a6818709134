// Fills, polygons and lines of surface images: where each goes, and the four
// writers that work straight in the locked 16- or 32-bit surface.

#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageDrawRoute.h"
#include "framework/graphics/DDImageDrawTarget.h"
#include "framework/graphics/LineWalk.h"
#include "framework/graphics/PixelOps.h"

namespace Tern
{

namespace
{

template <typename Pixel>
void FillNormalRows(const DDImageDrawTarget& target, const Rect& area, const Color& c)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const uint32_t channel[3] = {uint32_t(c.mRed), uint32_t(c.mGreen), uint32_t(c.mBlue)};
    if (c.mAlpha == 255)
    {
        uint32_t value = 0;
        for (int i = 0; i < 3; ++i)
        {
            value |= (((channel[i] + 1) * ch[i].mask) >> 8) & ch[i].mask;
        }
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        {
            Pixel* const row = target.Row<Pixel>(y) + area.mX;
            for (int x = 0; x < area.mWidth; ++x)
            {
                StorePixel(row[x], value);
            }
        }
        return;
    }

    // 16-bit channels are short enough that the rounding terms differ.
    const bool narrow = sizeof(Pixel) == 2;
    const uint32_t alpha = uint32_t(c.mAlpha);
    const uint32_t keep = 256 - alpha;
    uint32_t source = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t premultiplied = ((channel[i] * alpha + (narrow ? 128u : 127u)) >> 8) + 1;
        source += ((premultiplied * ch[i].mask) >> 8) & ch[i].mask;
    }
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
    {
        Pixel* const row = target.Row<Pixel>(y) + area.mX;
        for (int x = 0; x < area.mWidth; ++x)
        {
            const uint32_t v = row[x];
            uint32_t dest = 0;
            for (int i = 0; i < 3; ++i)
            {
                const uint32_t mask = ch[i].mask;
                dest += (((v & mask) * keep + (narrow ? mask : 0u)) >> 8) & mask;
            }
            StorePixel(row[x], source + dest);
        }
    }
}

// The colour's additive contribution in each channel's bits.
void AdditiveContribution(const DDImageDrawTarget& target, const Color& c, uint32_t add[3])
{
    const int channel[3] = {c.mRed, c.mGreen, c.mBlue};
    for (int i = 0; i < 3; ++i)
    {
        add[i] = (uint32_t(channel[i] * c.mAlpha / 255)) >> (8 - target.GetChannel(i).bits);
    }
}

template <typename Pixel>
void FillAdditiveRows(const DDImageDrawTarget& target, const Rect& area, const uint32_t add[3])
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
    {
        Pixel* const row = target.Row<Pixel>(y) + area.mX;
        for (int x = 0; x < area.mWidth; ++x)
        {
            StorePixel(row[x], AddConstantSaturated(row[x], ch, add));
        }
    }
}

// Locks the surface and hands fill the rectangle cut to it; false when the
// lock fails or nothing of the rectangle is on the surface.
template <typename Fill> bool FillInSurface(DDImage& image, const Rect& rect, const Fill& fill)
{
    const DDImageDrawTarget target(image);
    if (!target.IsReady())
    {
        return false;
    }
    // The drawing context clips fills; a caller that does not must still
    // stay inside the surface.
    const Rect area = rect.Intersection(target.GetBounds());
    if (area.mWidth <= 0 || area.mHeight <= 0)
    {
        return false;
    }
    fill(target, area);
    return true;
}

} // namespace

bool DDImage::FillPolygon(const Point*, int, const Rect&, const Color&, DrawMode, int, int, bool)
{
    // Only Direct3D fills polygons, on the screen under 3D; this system's
    // renderer does not draw yet, and there is no software polygon fill.
    return false;
}

void DDImage::FillRect(const Rect& rect, const Color& color, DrawMode mode)
{
    if (IsDrawnBy3D())
    {
        // The screen under 3D belongs to Direct3D, which does not draw yet;
        // the surface may not be locked.
        return;
    }
    ScanAlpha();
    if (!CanDrawInSurface(true) || !DDImageDrawHasSurface(*this))
    {
        if (DDImageDrawCanUseMemory(*this))
        {
            MemoryImage::FillRect(rect, color, mode);
        }
        return;
    }
    DDImageDrawByMode(
        *this, mode, [&] { return FillRectNormal(rect, color); },
        [&] { return FillRectAdditive(rect, color); });
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       DrawMode mode)
{
    if (IsDrawnBy3D())
    {
        return;
    }
    if (!CanDrawInSurface(false) || !DDImageDrawHasSurface(*this))
    {
        if (DDImageDrawCanUseMemory(*this))
        {
            MemoryImage::DrawLine(startX, startY, endX, endY, color, mode);
        }
        return;
    }
    Rect straight;
    if (StraightLineRect(startX, startY, endX, endY, straight))
    {
        FillRect(straight, color, mode);
        return;
    }
    ScanAlpha();
    DDImageDrawByMode(
        *this, mode, [&] { return DrawLineNormal(startX, startY, endX, endY, color); },
        [&] { return DrawLineAdditive(startX, startY, endX, endY, color); });
}

bool DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    return FillInSurface(*this, rect,
                         [&](const DDImageDrawTarget& target, const Rect& area)
                         {
                             const Color c = ClampColor(color);
                             target.WithPixelType([&](auto pixel)
                                                  { FillNormalRows<decltype(pixel)>(target, area, c); });
                         });
}

bool DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    return FillInSurface(*this, rect,
                         [&](const DDImageDrawTarget& target, const Rect& area)
                         {
                             uint32_t add[3];
                             AdditiveContribution(target, ClampColor(color), add);
                             target.WithPixelType([&](auto pixel)
                                                  { FillAdditiveRows<decltype(pixel)>(target, area, add); });
                         });
}

bool DDImage::DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    const DDImageDrawTarget target(*this);
    if (!target.IsReady())
    {
        return false;
    }
    const Color c = ClampColor(color);
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const uint32_t channel[3] = {uint32_t(c.mRed), uint32_t(c.mGreen), uint32_t(c.mBlue)};
    const uint32_t alpha = uint32_t(c.mAlpha);
    uint32_t solid = 0;
    uint32_t source = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t mask = ch[i].mask;
        // Rounds as c x M / 256: full white comes out one step short of the
        // channel's maximum.
        solid |= ((channel[i] * mask + (mask >> 1)) >> 8) & mask;
        source += ((((channel[i] * alpha + 128) >> 8) * mask + (mask >> 1)) >> 8) & mask;
    }
    const uint32_t keep = 256 - alpha;
    bool wrote = false;
    target.WithPixelType(
        [&](auto pixel)
        {
            wrote = ChangeLinePixels<kSurfaceLineRules, decltype(pixel)>(
                target, startX, startY, endX, endY,
                [&](uint32_t v)
                {
                    if (alpha == 255)
                    {
                        return solid;
                    }
                    uint32_t dest = 0;
                    for (int i = 0; i < 3; ++i)
                    {
                        const uint32_t mask = ch[i].mask;
                        dest += (((v & mask) * keep + (mask >> 1)) >> 8) & mask;
                    }
                    return source + dest;
                });
        });
    return wrote;
}

bool DDImage::DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color)
{
    const DDImageDrawTarget target(*this);
    if (!target.IsReady())
    {
        return false;
    }
    uint32_t add[3];
    AdditiveContribution(target, ClampColor(color), add);
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    bool wrote = false;
    target.WithPixelType(
        [&](auto pixel)
        {
            wrote = ChangeLinePixels<kSurfaceLineRules, decltype(pixel)>(
                target, startX, startY, endX, endY,
                [&](uint32_t v) { return AddConstantSaturated(v, ch, add); });
        });
    return wrote;
}

} // namespace Tern
