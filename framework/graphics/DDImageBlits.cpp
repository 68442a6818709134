// Unscaled blits onto surface images: their entry points, their source forms
// and the blitters that write into the locked surface from the source's
// native pixels and run tables.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/ClipBlit.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageDrawSource.h"
#include "framework/graphics/LockedSurfaceTarget.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RowWalks.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/SurfaceDraw.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/graphics/SurfaceWriters.h"

namespace Tern
{

namespace
{

Rect BoundsOf(const MemoryImage* image)
{
    return Rect(0, 0, image->mWidth, image->mHeight);
}

// Hands write(to, from, count) the native pixels of source pixels i ..
// i + run - 1 of the row at base, in the order they land in the destination
// row d: straight from the native table when they lie there in that order,
// else gathered (palettised or mirrored) a piece at a time.
template <int Step, typename Pixel, typename Native, typename Write>
void WithNativeSpan(Pixel* d, const Native& native, size_t base, int i, int run, const Write& write)
{
    if constexpr (Step > 0 && std::is_same_v<Native, SurfaceDraw::NativeDirect>)
    {
        write(d + i, native.native + base + size_t(i), run);
    }
    else
    {
        constexpr int kPiece = 256;
        uint32_t gathered[kPiece];
        for (int done = 0; done < run; done += kPiece)
        {
            const int count = run - done < kPiece ? run - done : kPiece;
            const int first = i + done;
            for (int j = 0; j < count; ++j)
            {
                gathered[j] = native[base + size_t(Step > 0 ? first + j : first + count - 1 - j)];
            }
            write(Step > 0 ? d + first : d - (first + count - 1), gathered, count);
        }
    }
}

// Volatile sources: each straight ARGB pixel blended into the destination,
// with no cache built.
template <typename Pixel>
void BlitVolatile(const LockedSurfaceTarget& target, const SourcePixels& pixels, const Rect& src, int x,
                  int y)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    for (int row = 0; row < src.mHeight; ++row)
    {
        const SourcePixels::Row s = pixels.RowAt(src.mX, src.mY + row);
        Pixel* const d = target.Row<Pixel>(y + row) + x;
        for (int i = 0; i < src.mWidth; ++i)
        {
            StorePixel(d[i], StraightOver<SurfaceRoundingOf<Pixel>()>(d[i], s[i], ch));
        }
    }
}

// Normal blit by alpha runs, plain or tinted. Step 1 writes left to right,
// -1 right to left (mirrored) while the source is read left to right.
template <typename Pixel, int Step, typename Native>
void BlitRunsNormal(const LockedSurfaceTarget& target, const Native& native, const uint8_t* runs,
                    int srcWidth, const Rect& src, int x, int y, const Color& color)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const bool white = color == Color::White;
    uint32_t tint[3];
    AlphaWeightedChannels(color, tint);
    const uint32_t colorAlpha = uint32_t(color.mAlpha);
    const NativeOverRow<Pixel, false> over(ch);
    const TintRow<Pixel, TintBlend::Replace> tinted(ch, tint, colorAlpha);
    const TintRow<Pixel, TintBlend::Over> tintedOver(ch, tint, colorAlpha);
    const int width = src.mWidth;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        Pixel* const d = target.Row<Pixel>(y + row) + (Step > 0 ? x : x + width - 1);
        // Plain opaque runs that follow one another are copied together.
        const auto copied = [&](int i) { return white && native[base + size_t(i)] >= 0xFF000000u; };
        ForEachJoinedRun(runs, base, width, copied,
                         [&](int i, int run)
                         {
                             const uint32_t first = native[base + size_t(i)];
                             if (first <= 0x00FFFFFFu)
                             {
                                 // Transparent run.
                             }
                             else if (white && first >= 0xFF000000u)
                             {
                                 WithNativeSpan<Step>(d, native, base, i, run, CopyNativeRow<Pixel>);
                             }
                             else if (white)
                             {
                                 WithNativeSpan<Step>(d, native, base, i, run, over);
                             }
                             else if (first >= 0xFF000000u && colorAlpha == 255)
                             {
                                 WithNativeSpan<Step>(d, native, base, i, run, tinted);
                             }
                             else
                             {
                                 WithNativeSpan<Step>(d, native, base, i, run, tintedOver);
                             }
                         });
    }
}

// Additive blit by black / not-black runs: black runs add nothing and are
// skipped, the others go through the row adder.
template <typename Pixel, int Step, typename Native, typename AddRow>
void AddByRuns(const LockedSurfaceTarget& target, const Native& native, const uint8_t* runs, int srcWidth,
               const Rect& src, int x, int y, const AddRow& add)
{
    const int width = src.mWidth;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        Pixel* const d = target.Row<Pixel>(y + row) + (Step > 0 ? x : x + width - 1);
        ForEachRun(runs, base, width,
                   [&](int i, int run)
                   {
                       if ((native[base + size_t(i)] & 0x00FFFFFFu) != 0)
                       {
                           WithNativeSpan<Step>(d, native, base, i, run, add);
                       }
                   });
    }
}

template <typename Pixel, int Step, typename Native>
void BlitRunsAdditive(const LockedSurfaceTarget& target, const Native& native, const uint8_t* runs,
                      int srcWidth, const Rect& src, int x, int y, const Color& color)
{
    uint32_t scale[3];
    AlphaWeightedChannels(color, scale);
    if (color == Color::White)
    {
        AddByRuns<Pixel, Step>(target, native, runs, srcWidth, src, x, y,
                               NativeAddRow<Pixel, true>(target.GetChannels(), scale));
    }
    else
    {
        AddByRuns<Pixel, Step>(target, native, runs, srcWidth, src, x, y,
                               NativeAddRow<Pixel, false>(target.GetChannels(), scale));
    }
}

// Opaque sources: native pixels copied row by row (16-bit surfaces keep the
// low half of each).
template <typename Pixel, typename Native>
void BlitNativeCopy(const LockedSurfaceTarget& target, const Native& native, int srcWidth, const Rect& src,
                    int x, int y)
{
    const int width = src.mWidth;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        WithNativeSpan<1>(target.Row<Pixel>(y + row) + x, native, base, 0, width, CopyNativeRow<Pixel>);
    }
}

// The run tables the two run blits follow, each with its row writer. Alpha
// runs exist only once the native pixels are made; additive runs need the
// alpha scan.
struct AlphaRuns
{
    static const uint8_t* Find(MemoryImage* src, const NativeDisplay* display)
    {
        return SurfaceDraw::NativeAlphaRunsOf(src, display);
    }

    template <typename Pixel, int Step, typename Native>
    static void Write(const LockedSurfaceTarget& target, const Native& native, const uint8_t* runs,
                      int srcWidth, const Rect& src, int x, int y, const Color& color)
    {
        BlitRunsNormal<Pixel, Step>(target, native, runs, srcWidth, src, x, y, color);
    }
};

struct AdditiveRuns
{
    static const uint8_t* Find(MemoryImage* src, const NativeDisplay* display)
    {
        src->ScanAlpha();
        // The native pixels the table is made from, the quick way.
        SurfaceDraw::NativePixelsOf(src, display);
        return src->GetRLAdditive(display);
    }

    template <typename Pixel, int Step, typename Native>
    static void Write(const LockedSurfaceTarget& target, const Native& native, const uint8_t* runs,
                      int srcWidth, const Rect& src, int x, int y, const Color& color)
    {
        BlitRunsAdditive<Pixel, Step>(target, native, runs, srcWidth, src, x, y, color);
    }
};

// Hands a run blit the surface's pixel type, with the native pixels it was
// given.
template <typename Blit, typename Native> struct RunBlitPixels
{
    const Blit& blit;
    const Native& native;

    template <typename Pixel> void operator()(Pixel) const { blit.template Write<Pixel>(native); }
};

// One run blit's inputs; called with the source's native pixels, it writes
// them in the surface's pixel type.
template <typename Runs, int Step> struct RunBlit
{
    const LockedSurfaceTarget& target;
    const uint8_t* runs;
    int srcWidth;
    Rect area;
    int x;
    int y;
    Color tint;

    template <typename Native> void operator()(const Native& native) const
    {
        target.WithPixelType(RunBlitPixels<RunBlit, Native>{*this, native});
    }

    template <typename Pixel, typename Native> void Write(const Native& native) const
    {
        Runs::template Write<Pixel, Step>(target, native, runs, srcWidth, area, x, y, tint);
    }
};

// The body shared by the alpha and the additive run blit, plain (Step 1) or
// mirrored (Step -1).
template <typename Runs, int Step>
bool BlitByRuns(const LockedSurfaceTarget& target, MemoryImage* src, const NativeDisplay* display,
                const Rect& area, int x, int y, const Color& color)
{
    const uint8_t* const runs = Runs::Find(src, display);
    if (runs == nullptr)
    {
        return false;
    }
    const Color tint = color == Color::White ? Color::White : ClampColor(color);
    return SurfaceDraw::WithNativePixels(src, display,
                                         RunBlit<Runs, Step>{target, runs, src->mWidth, area, x, y, tint});
}

// The steps every unscaled surface blit shares: a memory-image source, a
// locked destination, and the call's source rectangle and position clipped to
// it. draw(src, target, area, x, y) runs only when something is left to draw.
template <typename Draw>
bool WithClippedSurfaceBlit(DDImage& image, const SurfaceDraw::Call& c, bool mirrored, const Draw& draw)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    if (src == nullptr)
    {
        return false;
    }
    const LockedSurfaceTarget target(image);
    if (!target.IsReady())
    {
        return false;
    }
    int x = c.x;
    int y = c.y;
    Rect area = c.srcRect;
    if (!ClipBlit(BoundsOf(src), target.GetBounds(), mirrored ? BlitFacing::Mirrored : BlitFacing::Straight,
                  x, y, area))
    {
        return false;
    }
    return draw(src, target, area, x, y);
}

// A run blit as a writer: plain (Step 1) or mirrored (Step -1).
template <typename Runs, int Step> bool WriteRunBlit(DDImage& image, const SurfaceDraw::Call& c)
{
    return WithClippedSurfaceBlit(
        image, c, Step < 0,
        [&](MemoryImage* src, const LockedSurfaceTarget& target, const Rect& area, int x, int y)
        { return BlitByRuns<Runs, Step>(target, src, target.GetFormat(), area, x, y, c.color); });
}

} // namespace

namespace SurfaceDraw
{

SourceForm BlitFormOf(DDImage& image, const Call& c)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(c.source);
    if (src == nullptr)
    {
        return SourceForm::Unusable;
    }
    if (c.mode != DrawMode::Normal)
    {
        return SourceForm::Any;
    }
    src->ScanAlpha();
    const DDImage* const surfaceSource = dynamic_cast<DDImage*>(c.source);
    const bool sourceHasSurface = surfaceSource != nullptr && surfaceSource->mSurface != nullptr;
    const bool white = c.color == Color::White;
    if (src->mIsVolatile && !sourceHasSurface && white)
    {
        // The picture changes every frame: caches would be thrown away at once.
        return SourceForm::Volatile;
    }
    if (src->mHasAlpha || !white)
    {
        return SourceForm::Translucent;
    }
    // A picture asked for in video memory is not pulled into a system-memory
    // destination by DirectDraw; copying a surface onto itself is left to the
    // native copy.
    if (sourceHasSurface && surfaceSource != &image &&
        !(!image.mWantVideoMemory && surfaceSource->mWantVideoMemory))
    {
        return SourceForm::Surface;
    }
    return src->mHasTrans ? SourceForm::Keyed : SourceForm::Opaque;
}

bool CopyOntoScreen(DDImage& image, const Call& c)
{
    RECT dest;
    RECT from;
    Rect(c.x, c.y, c.srcRect.mWidth, c.srcRect.mHeight).ToRECT(&dest);
    c.srcRect.ToRECT(&from);
    return image.BltFromSurface(dynamic_cast<DDImage*>(c.source), dest, from);
}

bool WriteBlitVolatile(DDImage& image, const Call& c)
{
    return WithClippedSurfaceBlit(
        image, c, false,
        [&](MemoryImage* src, const LockedSurfaceTarget& target, const Rect& area, int x, int y)
        {
            const SourcePixels pixels(src);
            if (!pixels.IsValid())
            {
                return false;
            }
            target.WithPixelType([&](auto pixel)
                                 { BlitVolatile<decltype(pixel)>(target, pixels, area, x, y); });
            return true;
        });
}

// Translucent, tinted and keyed pictures; keyed ones have only transparent
// runs, skipped whole, and opaque ones, copied.
bool WriteBlitAlphaRuns(DDImage& image, const Call& c)
{
    return WriteRunBlit<AlphaRuns, 1>(image, c);
}

bool WriteBlitSurfaceCopy(DDImage& image, const Call& c)
{
    return WithClippedSurfaceBlit(
        image, c, false,
        [&](MemoryImage*, const LockedSurfaceTarget&, const Rect& area, int x, int y)
        {
            RECT dest;
            RECT from;
            Rect(x, y, area.mWidth, area.mHeight).ToRECT(&dest);
            area.ToRECT(&from);
            return image.BltFromSurface(dynamic_cast<DDImage*>(c.source), dest, from);
        });
}

bool WriteBlitNativeCopy(DDImage& image, const Call& c)
{
    return WithClippedSurfaceBlit(
        image, c, false,
        [&](MemoryImage* src, const LockedSurfaceTarget& target, const Rect& area, int x, int y)
        {
            return SurfaceDraw::WithNativePixels(
                src, target.GetFormat(),
                [&](const auto& native)
                {
                    target.WithPixelType(
                        [&](auto pixel)
                        { BlitNativeCopy<decltype(pixel)>(target, native, src->mWidth, area, x, y); });
                });
        });
}

bool WriteBlitAdditiveRuns(DDImage& image, const Call& c)
{
    return WriteRunBlit<AdditiveRuns, 1>(image, c);
}

bool WriteMirroredAlphaRuns(DDImage& image, const Call& c)
{
    return WithClippedSurfaceBlit(
        image, c, true,
        [&](MemoryImage* src, const LockedSurfaceTarget& target, const Rect& area, int x, int y)
        {
            src->ScanAlpha();
            return BlitByRuns<AlphaRuns, -1>(target, src, target.GetFormat(), area, x, y, c.color);
        });
}

bool WriteMirroredAdditiveRuns(DDImage& image, const Call& c)
{
    return WriteRunBlit<AdditiveRuns, -1>(image, c);
}

} // namespace SurfaceDraw

void DDImage::Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::Blit, source, color, mode);
    call.x = x;
    call.y = y;
    call.srcRect = srcRect;
    SurfaceDraw::Draw(*this, call);
}

void DDImage::BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                           DrawMode mode)
{
    SurfaceDraw::Call call(SurfaceDraw::Op::BlitMirrored, source, color, mode);
    call.x = x;
    call.y = y;
    call.srcRect = srcRect;
    SurfaceDraw::Draw(*this, call);
}

} // namespace Tern
