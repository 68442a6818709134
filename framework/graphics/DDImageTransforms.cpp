// Stretched, rotated, matrix and triangle draws onto surface images: their
// entry points and source forms, the nearest-neighbour stretch and the
// bilinear rotation that write into the locked surface, and the rasteriser
// run on the locked pixels.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "framework/graphics/BilinearSample.h"
#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageDrawSource.h"
#include "framework/graphics/LockedSurfaceTarget.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RotatedSpan.h"
#include "framework/graphics/SmoothResample.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/SurfaceDraw.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/graphics/SurfaceWriters.h"
#include "framework/rasteriser/PixelFormat.h"

namespace Tern
{

namespace
{

int64_t ClampIndex(int64_t index, int size)
{
    return index < 0 ? 0 : (index >= size ? size - 1 : index);
}

// The columns i of 0 .. count - 1 whose destination column start + step x i
// lies inside 0 .. limit - 1, as [lo, hi).
void ColumnsInside(int64_t start, int step, int64_t count, int64_t limit, int64_t& lo, int64_t& hi)
{
    if (step > 0)
    {
        lo = start < 0 ? -start : 0;
        hi = limit - start < count ? limit - start : count;
    }
    else
    {
        lo = start >= limit ? start - limit + 1 : 0;
        hi = start + 1 < count ? start + 1 : count;
    }
}

// The stretched area of a mirrored draw: the part of the destination cut
// away on the right shows the left of the source.
bool StretchClipMirrored(const MemoryImage& dest, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                         Rect& visible, double& srcX, double& srcY, double& srcWidth, double& srcHeight)
{
    if (!dest.StretchClip(destRect, srcRect, clip, visible, srcX, srcY, srcWidth, srcHeight))
    {
        return false;
    }
    srcX = srcRect.mX + (double(srcRect.mWidth) / double(destRect.mWidth)) *
                            (double(destRect.mX) + destRect.mWidth - visible.mX - visible.mWidth);
    return true;
}

// Nearest-neighbour walk in 16.16 steps, each source position sampled before
// the step. Step 1 writes left to right, -1 right to left. row(d, lo,
// columns, count, rowBase) draws destination columns lo .. lo + count - 1
// (d[Step x i]) of one row from source columns columns[i - lo]; those are the
// same on every row, so they are worked out once. Reads beyond the source
// take its edge.
template <typename Pixel, int Step, typename Row>
void StretchRows(const LockedSurfaceTarget& target, const MemoryImage& src, const Rect& visible, double srcX,
                 double srcY, double srcWidth, double srcHeight, Row row)
{
    const int64_t stepX = TruncToInt64(srcWidth * 65536.0 / visible.mWidth);
    const int64_t stepY = TruncToInt64(srcHeight * 65536.0 / visible.mHeight);
    const int64_t startX = TruncToInt64(srcX * 65536.0);
    const int64_t startY = TruncToInt64(srcY * 65536.0);
    const Rect bounds = target.GetBounds();
    const int64_t firstColumn = Step > 0 ? int64_t(visible.mX) : int64_t(visible.mX) + visible.mWidth - 1;
    int64_t lo;
    int64_t hi;
    ColumnsInside(firstColumn, Step, visible.mWidth, bounds.mWidth, lo, hi);
    if (hi <= lo)
    {
        return;
    }
    std::vector<int> columns(size_t(hi - lo));
    int64_t u = startX + lo * stepX;
    for (int& column : columns)
    {
        column = static_cast<int>(ClampIndex(u >> 16, src.mWidth));
        u += stepX;
    }
    for (int j = 0; j < visible.mHeight; ++j)
    {
        const int64_t destY = int64_t(visible.mY) + j;
        if (destY < 0 || destY >= bounds.mHeight)
        {
            continue;
        }
        const int64_t sourceRow = ClampIndex((startY + int64_t(j) * stepY) >> 16, src.mHeight);
        const size_t rowBase = size_t(sourceRow) * size_t(src.mWidth);
        row(target.Row<Pixel>(static_cast<int>(destY)) + firstColumn, lo, columns.data(),
            static_cast<int>(hi - lo), rowBase);
    }
}

// StretchRows with each row's native pixels gathered by column, a piece at
// a time in the order they land, for write(to, gathered, count) to draw.
template <typename Pixel, int Step, typename Native, typename Write>
void StretchGathered(const LockedSurfaceTarget& target, const Native& native, const MemoryImage& src,
                     const Rect& visible, double srcX, double srcY, double srcWidth, double srcHeight,
                     const Write& write)
{
    StretchRows<Pixel, Step>(target, src, visible, srcX, srcY, srcWidth, srcHeight,
                             [&](Pixel* d, int64_t lo, const int* columns, int count, size_t rowBase)
                             {
                                 constexpr int kPiece = 256;
                                 uint32_t gathered[kPiece];
                                 for (int done = 0; done < count; done += kPiece)
                                 {
                                     const int n = count - done < kPiece ? count - done : kPiece;
                                     for (int j = 0; j < n; ++j)
                                     {
                                         const int i = Step > 0 ? done + j : done + n - 1 - j;
                                         gathered[j] = native[rowBase + size_t(columns[i])];
                                     }
                                     write(Step > 0 ? d + lo + done : d - (lo + done + n - 1), gathered, n);
                                 }
                             });
}

// The white normal stretch into an 888 surface, left to right, four
// gathered pixels at a time.
template <typename Native>
void StretchOver888(const LockedSurfaceTarget& target, const Native& native, const MemoryImage& src,
                    const Rect& visible, double srcX, double srcY, double srcWidth, double srcHeight)
{
    StretchRows<uint32_t, 1>(target, src, visible, srcX, srcY, srcWidth, srcHeight,
                             [&](uint32_t* d, int64_t lo, const int* columns, int count, size_t rowBase)
                             { NativeOverGatherRow888(d + lo, native, rowBase, columns, count); });
}

// The nearest-neighbour stretch of a memory-image source into the locked
// surface, in any draw mode and colour. False when nothing was written.
template <int Step>
bool StretchIntoSurface(const LockedSurfaceTarget& target, MemoryImage* src, const NativeDisplay* display,
                        const Rect& visible, double srcX, double srcY, double srcWidth, double srcHeight,
                        const Color& color, DrawMode mode)
{
    if (mode != DrawMode::Normal && mode != DrawMode::Additive)
    {
        return false;
    }
    if (visible.mWidth <= 0 || visible.mHeight <= 0 || src->mWidth <= 0 || src->mHeight <= 0)
    {
        return false;
    }
    src->ScanAlpha();
    const bool white = color == Color::White;
    const Color c = ClampColor(color);
    uint32_t tint[3];
    AlphaWeightedChannels(c, tint);
    const uint32_t colorAlpha = uint32_t(c.mAlpha);
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    return SurfaceDraw::WithNativePixels(
        src, display,
        [&](const auto& native)
        {
            target.WithPixelType(
                [&](auto pixel)
                {
                    using Pixel = decltype(pixel);
                    auto walk = [&](const auto& write) {
                        StretchGathered<Pixel, Step>(target, native, *src, visible, srcX, srcY, srcWidth,
                                                     srcHeight, write);
                    };
                    if (mode == DrawMode::Additive)
                    {
                        // A native word of 0 leaves the pixel.
                        const auto add = [&](const auto& row) {
                            walk([&](Pixel* d, const uint32_t* n, int count)
                                 { row.AddUnlessZero(d, n, count); });
                        };
                        if (white)
                        {
                            add(NativeAddRow<Pixel, true>(ch, tint));
                        }
                        else
                        {
                            add(NativeAddRow<Pixel, false>(ch, tint));
                        }
                    }
                    else if (white && Step > 0 && sizeof(Pixel) == 4 && IsLowBytes888(ch))
                    {
                        StretchOver888(target, native, *src, visible, srcX, srcY, srcWidth, srcHeight);
                    }
                    else if (white)
                    {
                        // An opaque pixel's blend is the native word itself;
                        // a clear one leaves the pixel.
                        walk(NativeOverRow<Pixel, true>(ch));
                    }
                    else
                    {
                        walk(TintRow<Pixel, TintBlend::OverShown>(ch, tint, colorAlpha));
                    }
                });
        });
}

// ---- Rotation ----

struct RotateParams
{
    Rect src;    // inside the source picture
    double left; // the destination box
    double top;
    double width;
    double height;
    double x; // position and centre
    double y;
    double centerX;
    double centerY;
    double angle;
};

// How a rotated sample meets the destination; a template argument, so the
// pixel loop carries no per-pixel test of the mode or colour.
enum class RotatedBlend
{
    Additive,
    White,
    Tinted
};

// Layout 888 is a 32-bit surface with red, green and blue in bytes 2, 1
// and 0: its channels are constants, so the per-channel shifts fold away.
// Any other layout reads them from the surface.
template <typename Pixel, RotatedBlend Blend, bool Layout888, typename Fetch>
void RotateIntoSurfaceAs(const LockedSurfaceTarget& target, const SourcePixels& pixels, const RotateParams& p,
                         const Color& color, Fetch fetch)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    if constexpr (Layout888)
    {
        for (int k = 0; k < 3; ++k)
        {
            ch[k].mask = 0xFFu << (16 - 8 * k);
            ch[k].shift = 16 - 8 * k;
            ch[k].bits = 8;
        }
    }
    const RotatedSource rotated(p.angle, p.x, p.y, p.centerX, p.centerY);
    const int64_t stepU = rotated.GetStepU();
    const int64_t stepV = rotated.GetStepV();
    const int64_t w = p.src.mWidth;
    const int64_t h = p.src.mHeight;
    const uint32_t colorAlpha = uint32_t(color.mAlpha);
    const uint32_t channel[3] = {uint32_t(color.mRed), uint32_t(color.mGreen), uint32_t(color.mBlue)};
    uint32_t addScale[3];
    AlphaWeightedChannels(color, addScale);
    const Rect bounds = target.GetBounds();
    const uint32_t channelBits = ch[0].mask | ch[1].mask | ch[2].mask;

    const int64_t firstX = TruncToInt64(p.left);
    const int64_t firstY = TruncToInt64(p.top);
    const int64_t wholeRow = TruncToInt64(p.width - 1.0);
    for (int64_t r = 0; double(r) < p.height; ++r)
    {
        const int64_t destY = firstY + r;
        if (destY < 0 || destY >= bounds.mHeight)
        {
            continue;
        }
        int64_t u;
        int64_t v;
        rotated.PositionOf(firstX, destY, u, v);
        int64_t first = 0;
        int64_t last = wholeRow;
        if (firstX + last >= bounds.mWidth)
        {
            last = bounds.mWidth - 1 - firstX;
        }
        if (!CutRotatedSpan(RotatedSpanEnds::Estimated, u, v, stepU, stepV, w, h, first, last))
        {
            continue;
        }
        Pixel* const d = target.Row<Pixel>(static_cast<int>(destY)) + firstX;
        int64_t su = u + first * stepU;
        int64_t sv = v + first * stepV;
        for (int64_t i = first; i <= last; ++i, su += stepU, sv += stepV)
        {
            const size_t offset =
                size_t(p.src.mY + (sv >> 16)) * size_t(pixels.GetWidth()) + size_t(p.src.mX + (su >> 16));
            const size_t below = offset + size_t(pixels.GetWidth());
            const uint32_t p00 = fetch(offset);
            const uint32_t p10 = fetch(offset + 1);
            const uint32_t p01 = fetch(below);
            const uint32_t p11 = fetch(below + 1);
            Pixel& pixel = d[i];
            const uint32_t dest = pixel;
            if (((p00 | p10 | p01 | p11) >> 24) == 0)
            {
                // Four clear neighbours weigh nothing: every blend below
                // comes to the destination's channels alone.
                StorePixel(pixel, dest & channelBits);
                continue;
            }
            BilinearSample sample(su, sv, p00, p10, p01, p11);
            uint32_t result = 0;
            if constexpr (Blend == RotatedBlend::Additive)
            {
                for (int k = 0; k < 3; ++k)
                {
                    const int shift = 16 - 8 * k;
                    const uint32_t sum = sample.Channel(shift);
                    const uint32_t added = ((sum >> (16 - ch[k].bits)) * addScale[k]) >> 8;
                    result |= SaturateChannel(ch[k], added + ((dest & ch[k].mask) >> ch[k].shift));
                }
                StorePixel(pixel, result);
                continue;
            }
            else
            {
                if constexpr (Blend == RotatedBlend::Tinted)
                {
                    sample.Fade(colorAlpha);
                }
                const uint32_t keep = 256 - sample.TotalWeight();
                for (int k = 0; k < 3; ++k)
                {
                    const int shift = 16 - 8 * k;
                    const uint32_t sum = sample.Channel(shift);
                    const uint32_t shown = Blend == RotatedBlend::White
                                               ? (sum >> (16 - ch[k].bits))
                                               : (((sum >> 8) * (channel[k] + 1)) >> (16 - ch[k].bits));
                    result |= (shown << ch[k].shift) + ScaleChannel(dest, ch[k], keep);
                }
                StorePixel(pixel, result);
            }
        }
    }
}

template <typename Pixel>
void RotateIntoSurface(const LockedSurfaceTarget& target, const SourcePixels& pixels, const RotateParams& p,
                       const Color& color, bool white, DrawMode mode)
{
    // The layout and the source's form are chosen once, outside the pixel
    // loop.
    auto withFetch = [&](auto blend, auto layout888)
    {
        constexpr RotatedBlend kBlend = decltype(blend)::value;
        constexpr bool kLayout888 = decltype(layout888)::value;
        if (pixels.IsPalettised())
        {
            RotateIntoSurfaceAs<Pixel, kBlend, kLayout888>(target, pixels, p, color,
                                                           [&](size_t i) { return pixels.At(i); });
        }
        else
        {
            const uint32_t* const bits = pixels.PixelsAt(0, 0);
            RotateIntoSurfaceAs<Pixel, kBlend, kLayout888>(target, pixels, p, color,
                                                           [bits](size_t i) { return bits[i]; });
        }
    };
    auto withLayout = [&](auto blend)
    {
        const bool is888 = sizeof(Pixel) == 4 && target.GetChannel(0).mask == 0xFF0000u &&
                           target.GetChannel(1).mask == 0xFF00u && target.GetChannel(2).mask == 0xFFu;
        if (is888)
        {
            withFetch(blend, std::true_type());
        }
        else
        {
            withFetch(blend, std::false_type());
        }
    };
    if (mode == DrawMode::Additive)
    {
        withLayout(std::integral_constant<RotatedBlend, RotatedBlend::Additive>());
    }
    else if (white)
    {
        withLayout(std::integral_constant<RotatedBlend, RotatedBlend::White>());
    }
    else
    {
        withLayout(std::integral_constant<RotatedBlend, RotatedBlend::Tinted>());
    }
}

// The rasteriser's code for the locked surface's pixels; 0 for a layout it
// cannot write (it would take such a surface for 32-bit pixels).
int RasterFormatOf(const LockedSurfaceTarget& target)
{
    if (target.GetBitCount() == 32)
    {
        return PixelFormat_888;
    }
    const uint32_t red = target.GetChannel(0).mask;
    const uint32_t green = target.GetChannel(1).mask;
    const uint32_t blue = target.GetChannel(2).mask;
    if (red == 0xF800 && green == 0x07E0 && blue == 0x001F)
    {
        return PixelFormat_565;
    }
    if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F)
    {
        return PixelFormat_555;
    }
    return 0;
}

// For the rasteriser: draw gets the clip cut to the surface and the surface's
// pixel format, and runs only when both leave something to draw. True when
// it ran.
template <typename Draw> bool DrawInRaster(DDImage& image, const Rect& clip, const Draw& draw)
{
    const LockedSurfaceTarget target(image);
    const int format = target.IsReady() ? RasterFormatOf(target) : 0;
    const Rect area = clip.Intersection(target.GetBounds());
    if (format == 0 || area.mWidth <= 0 || area.mHeight <= 0)
    {
        return false;
    }
    draw(area, format);
    return true;
}

// The stretched area of a call: what shows on the destination and the
// source rectangle it samples.
struct StretchArea
{
    Rect visible;
    double srcX = 0.0;
    double srcY = 0.0;
    double srcWidth = 0.0;
    double srcHeight = 0.0;
};

bool ClipStretch(const DDImage& image, const SurfaceDraw::Call& c, StretchArea& s)
{
    const bool mirrored = c.op == SurfaceDraw::Op::BlitStretchedMirrored;
    return mirrored ? StretchClipMirrored(image, c.rect, c.srcRect, c.clip, s.visible, s.srcX, s.srcY,
                                          s.srcWidth, s.srcHeight)
                    : image.StretchClip(c.rect, c.srcRect, c.clip, s.visible, s.srcX, s.srcY, s.srcWidth,
                                        s.srcHeight);
}

// The whole source pixels a stretch samples, as DirectDraw's source
// rectangle; false when DirectDraw cannot scale them (they reach outside the
// picture or are empty).
bool WholePixelSource(const MemoryImage& src, const StretchArea& s, RECT& from)
{
    const int64_t left = TruncToInt64(s.srcX);
    const int64_t top = TruncToInt64(s.srcY);
    const int64_t right = TruncToInt64(s.srcX + s.srcWidth);
    const int64_t bottom = TruncToInt64(s.srcY + s.srcHeight);
    if (left < 0 || top < 0 || right <= left || bottom <= top || right > src.mWidth || bottom > src.mHeight)
    {
        return false;
    }
    from.left = static_cast<LONG>(left);
    from.top = static_cast<LONG>(top);
    from.right = static_cast<LONG>(right);
    from.bottom = static_cast<LONG>(bottom);
    return true;
}

template <int Step> bool WriteStretch(DDImage& image, const SurfaceDraw::Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    StretchArea s;
    if (src == nullptr || !ClipStretch(image, c, s))
    {
        return false;
    }
    const LockedSurfaceTarget target(image);
    return target.IsReady() && StretchIntoSurface<Step>(target, src, target.GetFormat(), s.visible, s.srcX,
                                                        s.srcY, s.srcWidth, s.srcHeight, c.color, c.mode);
}

SurfaceDraw::Call StretchCall(SurfaceDraw::Op op, Image* source, const Rect& destRect, const Rect& srcRect,
                              const Rect& clip, const Color& color, DrawMode mode, bool fastStretch)
{
    SurfaceDraw::Call call(op, source, color, mode);
    call.rect = destRect;
    call.srcRect = srcRect;
    call.clip = clip;
    call.fastStretch = fastStretch;
    return call;
}

// The arguments of a draw placed at a fractional position.
SurfaceDraw::Call PlacedCall(SurfaceDraw::Op op, Image* source, float x, float y, const Rect& srcRect,
                             const Rect& clip, const Color& color, DrawMode mode)
{
    SurfaceDraw::Call call(op, source, color, mode);
    call.fx = x;
    call.fy = y;
    call.srcRect = srcRect;
    call.clip = clip;
    return call;
}

// The white normal smooth stretch, resampled a row at a time straight into
// an 888 or 565 surface. False, with nothing written, for other surfaces.
bool StretchSmoothIntoSurface(DDImage& image, MemoryImage* src, const StretchArea& s)
{
    const SourcePixels pixels(src);
    const LockedSurfaceTarget target(image);
    if (!target.IsReady())
    {
        return false;
    }
    const uint32_t red = target.GetChannel(0).mask;
    const uint32_t green = target.GetChannel(1).mask;
    const uint32_t blue = target.GetChannel(2).mask;
    const bool is888 = target.GetBitCount() == 32 && red == 0xFF0000u && green == 0xFF00u && blue == 0xFFu;
    const bool is565 = target.GetBitCount() == 16 && red == 0xF800u && green == 0x07E0u && blue == 0x001Fu;
    if ((!is888 && !is565) || !pixels.IsValid())
    {
        return false;
    }
    const Rect area = s.visible.Intersection(target.GetBounds());
    if (area.mWidth <= 0 || area.mHeight <= 0)
    {
        return true;
    }
    SmoothResampler& resampler = ThreadSmoothResampler();
    resampler.Start(pixels, s.srcX, s.srcY, s.srcWidth, s.srcHeight, s.visible.mWidth, s.visible.mHeight);
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
    {
        const int row = y - s.visible.mY;
        const int first = area.mX - s.visible.mX;
        if (is888)
        {
            resampler.OverRow888(row, first, area.mWidth, target.Row<uint32_t>(y) + area.mX);
        }
        else
        {
            SmoothOverRow565(target.Row<uint16_t>(y) + area.mX, resampler.Row(row) + first, area.mWidth);
        }
    }
    return true;
}

} // namespace

namespace SurfaceDraw
{

SourceForm StretchFormOf(DDImage& image, const Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    StretchArea s;
    if (src == nullptr || !ClipStretch(image, c, s))
    {
        return SourceForm::Unusable;
    }
    if (c.op == Op::BlitStretchedSmooth)
    {
        return SourceForm::Smooth;
    }
    if (c.op == Op::BlitStretchedMirrored)
    {
        return SourceForm::Nearest;
    }
    // Keyed pictures take fast copies: the key survives nearest sampling.
    DDImage* const surfaceSource = dynamic_cast<DDImage*>(c.source);
    RECT from;
    if (surfaceSource != nullptr && WholePixelSource(*src, s, from) && c.color == Color::White &&
        c.mode == DrawMode::Normal && !surfaceSource->mHasAlpha && surfaceSource != &image &&
        surfaceSource->GetSurface() != nullptr)
    {
        return SourceForm::Surface;
    }
    return SourceForm::Nearest;
}

SourceForm UsableSourceFormOf(DDImage&, const Call& c)
{
    return dynamic_cast<MemoryImage*>(c.source) != nullptr ? SourceForm::Any : SourceForm::Unusable;
}

SourceForm TriangleFormOf(DDImage&, const Call& c)
{
    const bool usable = (c.source == nullptr || dynamic_cast<MemoryImage*>(c.source) != nullptr) &&
                        c.vertices != nullptr && c.triangleCount > 0;
    return usable ? SourceForm::Any : SourceForm::Unusable;
}

// The smooth resample of other colours, modes and surfaces lands in a picture
// of its own, which the ordinary blit writers then draw.
bool WriteStretchSmooth(DDImage& image, const Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    StretchArea s;
    if (src == nullptr || !ClipStretch(image, c, s))
    {
        return false;
    }
    if (c.color == Color::White && c.mode == DrawMode::Normal && src != &image &&
        StretchSmoothIntoSurface(image, src, s))
    {
        return true;
    }
    MemoryImage resampled(image.mApp);
    resampled.CreateBlank(s.visible.mWidth, s.visible.mHeight);
    const Rect whole(0, 0, s.visible.mWidth, s.visible.mHeight);
    resampled.BlitStretchedSmooth(src, whole, s.srcX, s.srcY, s.srcWidth, s.srcHeight, Color::White,
                                  DrawMode::Normal);
    Call blit(Op::Blit, &resampled, c.color, c.mode);
    blit.x = s.visible.mX;
    blit.y = s.visible.mY;
    blit.srcRect = whole;
    const Writer writer = FindWriter(Op::Blit, c.mode, BlitFormOf(image, blit));
    return writer != nullptr && writer(image, blit);
}

bool WriteStretchSurfaceCopy(DDImage& image, const Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    StretchArea s;
    RECT from;
    if (src == nullptr || !ClipStretch(image, c, s) || !WholePixelSource(*src, s, from))
    {
        return false;
    }
    RECT dest;
    s.visible.ToRECT(&dest);
    return image.BltFromSurface(dynamic_cast<DDImage*>(c.source), dest, from);
}

bool WriteStretchNearest(DDImage& image, const Call& c)
{
    return WriteStretch<1>(image, c);
}

bool WriteStretchMirrored(DDImage& image, const Call& c)
{
    return WriteStretch<-1>(image, c);
}

bool WriteRotated(DDImage& image, const Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    if (src == nullptr)
    {
        return false;
    }
    // A source rectangle reaching past the picture is cut to it; position
    // and centre move with the cut so every remaining pixel lands where it
    // would have.
    const Rect cut = c.srcRect.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
    if (cut.mWidth <= 0 || cut.mHeight <= 0)
    {
        return false;
    }
    RotateParams p;
    p.src = cut;
    p.x = double(c.fx) + (cut.mX - c.srcRect.mX);
    p.y = double(c.fy) + (cut.mY - c.srcRect.mY);
    p.centerX = double(c.centerX) - (cut.mX - c.srcRect.mX);
    p.centerY = double(c.centerY) - (cut.mY - c.srcRect.mY);
    p.angle = c.angle;
    if (!image.RotatedBounds(static_cast<float>(p.x), static_cast<float>(p.y), cut, c.clip, c.angle,
                             static_cast<float>(p.centerX), static_cast<float>(p.centerY), p.left, p.top,
                             p.width, p.height))
    {
        return false;
    }
    src->ScanAlpha();

    const bool white = c.color == Color::White;
    const Color tint = ClampColor(c.color);
    const LockedSurfaceTarget target(image);
    const SourcePixels pixels(src);
    if (!target.IsReady() || !pixels.IsValid())
    {
        return false;
    }
    target.WithPixelType([&](auto pixel)
                         { RotateIntoSurface<decltype(pixel)>(target, pixels, p, tint, white, c.mode); });
    return true;
}

bool WriteMatrix(DDImage& image, const Call& c)
{
    return DrawInRaster(image, c.clip,
                        [&](const Rect& area, int format)
                        {
                            MemoryImage::BlitMatrixHelper(c.source, c.fx, c.fy, *c.matrix, area, c.color,
                                                          c.mode, c.srcRect, image.mLockedDesc.lpSurface,
                                                          static_cast<int>(image.mLockedDesc.lPitch), format,
                                                          c.blend);
                        });
}

bool WriteTriangles(DDImage& image, const Call& c)
{
    return DrawInRaster(image, c.clip,
                        [&](const Rect& area, int format)
                        {
                            MemoryImage::BlitTrianglesHelper(c.source, c.vertices, c.triangleCount, area,
                                                             c.color, c.mode, image.mLockedDesc.lpSurface,
                                                             static_cast<int>(image.mLockedDesc.lPitch),
                                                             format, c.offsetX, c.offsetY, c.blend);
                        });
}

} // namespace SurfaceDraw

void DDImage::BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                            const Color& color, DrawMode mode, bool fastStretch)
{
    const SurfaceDraw::Op op =
        fastStretch ? SurfaceDraw::Op::BlitStretchedFast : SurfaceDraw::Op::BlitStretchedSmooth;
    SurfaceDraw::Draw(*this, StretchCall(op, source, destRect, srcRect, clip, color, mode, fastStretch));
}

void DDImage::BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect,
                                    const Rect& clip, const Color& color, DrawMode mode, bool fastStretch)
{
    SurfaceDraw::Draw(*this, StretchCall(SurfaceDraw::Op::BlitStretchedMirrored, source, destRect, srcRect,
                                         clip, color, mode, fastStretch));
}

void DDImage::BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, DrawMode mode)
{
    // Unrotated: a rotation by 0 about (0, 0).
    SurfaceDraw::Draw(*this, PlacedCall(SurfaceDraw::Op::BlitF, source, x, y, srcRect, clip, color, mode));
}

void DDImage::BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                          const Color& color, DrawMode mode, double angle, float centerX, float centerY)
{
    SurfaceDraw::Call call =
        PlacedCall(SurfaceDraw::Op::BlitRotated, source, x, y, srcRect, clip, color, mode);
    call.angle = angle;
    call.centerX = centerX;
    call.centerY = centerY;
    SurfaceDraw::Draw(*this, call);
}

void DDImage::BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                             const Color& color, DrawMode mode, const Rect& srcRect, bool blend)
{
    SurfaceDraw::Call call =
        PlacedCall(SurfaceDraw::Op::BlitWithMatrix, source, x, y, srcRect, clip, color, mode);
    call.matrix = &matrix;
    call.blend = blend;
    SurfaceDraw::Draw(*this, call);
}

void DDImage::BlitTriangles(Image* texture, const TexturedVertex* vertices, int triangleCount,
                            const Rect& clip, const Color& color, DrawMode mode, float offsetX, float offsetY,
                            bool blend)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::BlitTriangles, texture, color, mode);
    call.vertices = vertices;
    call.triangleCount = triangleCount;
    call.clip = clip;
    call.offsetX = offsetX;
    call.offsetY = offsetY;
    call.blend = blend;
    SurfaceDraw::Draw(*this, call);
}

} // namespace Tern
