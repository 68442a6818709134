// Fills, polygons and lines of surface images: their entry points, their
// source forms and the four writers that work straight in the locked 16- or
// 32-bit surface.

#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/LineWalk.h"
#include "framework/graphics/LockedSurfaceTarget.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RowWalks.h"
#include "framework/graphics/SurfaceDraw.h"
#include "framework/graphics/SurfaceWriters.h"

namespace Tern
{

namespace
{

template <typename Pixel>
void FillNormalRows(const LockedSurfaceTarget& target, const Rect& area, const Color& c)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const uint32_t channel[3] = {uint32_t(c.mRed), uint32_t(c.mGreen), uint32_t(c.mBlue)};
    if (c.mAlpha == 255)
    {
        uint32_t value = 0;
        for (int i = 0; i < 3; ++i)
        {
            value |= OpaqueFillBits(channel[i], ch[i].mask);
        }
        ChangeRectPixels<Pixel>(target, area, [value](uint32_t) { return value; });
        return;
    }

    constexpr SurfaceRounding rounding = SurfaceRoundingOf<Pixel>();
    const uint32_t keep = 256 - uint32_t(c.mAlpha);
    const uint32_t source = PremultipliedFill<rounding>(c, ch);
    ChangeRectPixels<Pixel>(target, area,
                            [&](uint32_t v) { return source + KeptUnderFill<rounding>(v, ch, keep); });
}

// The colour's additive contribution in each channel's bits.
void AdditiveContribution(const LockedSurfaceTarget& target, const Color& c, uint32_t add[3])
{
    const int channel[3] = {c.mRed, c.mGreen, c.mBlue};
    for (int i = 0; i < 3; ++i)
    {
        add[i] = (uint32_t(channel[i] * c.mAlpha / 255)) >> (8 - target.GetChannel(i).bits);
    }
}

template <typename Pixel>
void FillAdditiveRows(const LockedSurfaceTarget& target, const Rect& area, const uint32_t add[3])
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    ChangeRectPixels<Pixel>(target, area, [&](uint32_t v) { return AddConstantSaturated(v, ch, add); });
}

// Locks the surface and hands fill the rectangle cut to it; false when the
// lock fails or nothing of the rectangle is on the surface.
template <typename Fill> bool FillInSurface(DDImage& image, const Rect& rect, const Fill& fill)
{
    const LockedSurfaceTarget target(image);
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

// A horizontal or vertical line as the fill of the pixels between its
// truncated ends.
Rect StraightLineFill(const SurfaceDraw::Call& c)
{
    Rect rect;
    StraightLineRect(c.startX, c.startY, c.endX, c.endY, rect);
    return rect;
}

} // namespace

namespace SurfaceDraw
{

SourceForm LineFormOf(DDImage&, const Call& c)
{
    return c.startY == c.endY || c.startX == c.endX ? SourceForm::StraightLine : SourceForm::SlantedLine;
}

bool WriteFillNormal(DDImage& image, const Call& c)
{
    return image.FillRectNormal(c.rect, c.color);
}

bool WriteFillAdditive(DDImage& image, const Call& c)
{
    return image.FillRectAdditive(c.rect, c.color);
}

bool WriteStraightLineNormal(DDImage& image, const Call& c)
{
    return image.FillRectNormal(StraightLineFill(c), c.color);
}

bool WriteStraightLineAdditive(DDImage& image, const Call& c)
{
    return image.FillRectAdditive(StraightLineFill(c), c.color);
}

bool WriteLineNormal(DDImage& image, const Call& c)
{
    return image.DrawLineNormal(c.startX, c.startY, c.endX, c.endY, c.color);
}

bool WriteLineAdditive(DDImage& image, const Call& c)
{
    return image.DrawLineAdditive(c.startX, c.startY, c.endX, c.endY, c.color);
}

} // namespace SurfaceDraw

bool DDImage::FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, DrawMode mode,
                          int offsetX, int offsetY, bool)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::FillPolygon, nullptr, color, mode);
    call.points = points;
    call.pointCount = count;
    call.clip = clip;
    call.x = offsetX;
    call.y = offsetY;
    return SurfaceDraw::Draw(*this, call);
}

void DDImage::FillRect(const Rect& rect, const Color& color, DrawMode mode)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::FillRect, nullptr, color, mode);
    call.rect = rect;
    SurfaceDraw::Draw(*this, call);
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       DrawMode mode)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::DrawLine, nullptr, color, mode);
    call.startX = startX;
    call.startY = startY;
    call.endX = endX;
    call.endY = endY;
    SurfaceDraw::Draw(*this, call);
}

bool DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    return FillInSurface(*this, rect,
                         [&](const LockedSurfaceTarget& target, const Rect& area)
                         {
                             const Color c = ClampColor(color);
                             target.WithPixelType([&](auto pixel)
                                                  { FillNormalRows<decltype(pixel)>(target, area, c); });
                         });
}

bool DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    return FillInSurface(*this, rect,
                         [&](const LockedSurfaceTarget& target, const Rect& area)
                         {
                             uint32_t add[3];
                             AdditiveContribution(target, ClampColor(color), add);
                             target.WithPixelType([&](auto pixel)
                                                  { FillAdditiveRows<decltype(pixel)>(target, area, add); });
                         });
}

bool DDImage::DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    const LockedSurfaceTarget target(*this);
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
    const LockedSurfaceTarget target(*this);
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
