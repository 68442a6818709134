// Unscaled blits onto surface images: where each goes, and the four blitters
// that write into the locked surface from the source's native pixels and
// run tables.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/ClipBlit.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageDrawRoute.h"
#include "framework/graphics/DDImageDrawSource.h"
#include "framework/graphics/DDImageDrawTarget.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// Blit may write into the surface: the image qualifies for software drawing,
// or, while the display is in 3D, it is one of the cursor save areas, which
// are drawn in software all the same.
bool BlitsInSurface(const DDImage& image)
{
    if (image.CanDrawInSurface(true))
    {
        return true;
    }
    return image.IsCursorArea() && !image.mKeepInMemory && !image.mHasAlpha &&
           (!image.mHasTrans || image.mKeyFromCorner);
}

Rect BoundsOf(const MemoryImage* image)
{
    return Rect(0, 0, image->mWidth, image->mHeight);
}

// The run at pixel i of a row: the table's length, cut to what is left.
inline int RunAt(const uint8_t* runs, size_t index, int left)
{
    const int run = runs[index];
    return run < 1 ? 1 : (run > left ? left : run);
}

// Volatile sources: each straight ARGB pixel blended into the destination,
// with no cache built.
template <typename Pixel>
void BlitVolatile(const DDImageDrawTarget& target, const SourcePixels& pixels, const Rect& src, int x, int y)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const bool narrow = sizeof(Pixel) == 2;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const SourcePixels::Row s = pixels.RowAt(src.mX, src.mY + row);
        Pixel* const d = target.Row<Pixel>(y + row) + x;
        for (int i = 0; i < src.mWidth; ++i)
        {
            const uint32_t p = s[i];
            const uint32_t a = p >> 24;
            const uint32_t v = d[i];
            uint32_t result = 0;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t mask = ch[c].mask;
                const uint32_t value = (p >> (16 - 8 * c)) & 0xFF;
                // 16-bit masks are small enough for M x c x A to fit in 32
                // bits (at most 4.13e9 for 565 red); 32-bit masks are not.
                const uint32_t sum = narrow
                                         ? (v & mask) * (256 - a) + (mask >> 1) + (mask * value * a) / 256
                                         : (v & mask) * (256 - a) + mask * ((value * a) / 256) + (mask >> 1);
                result |= (sum >> 8) & mask;
            }
            StorePixel(d[i], result);
        }
    }
}

// Normal blit by alpha runs, plain or tinted. Step 1 writes left to right,
// -1 right to left (mirrored) while the source is read left to right.
template <typename Pixel, int Step, typename Native>
void BlitRunsNormal(const DDImageDrawTarget& target, const Native& native, const uint8_t* runs, int srcWidth,
                    const Rect& src, int x, int y, const Color& color)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const bool white = color == Color::White;
    uint32_t tint[3];
    AlphaWeightedChannels(color, tint);
    const uint32_t colorAlpha = uint32_t(color.mAlpha);
    const int width = src.mWidth;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        Pixel* const d = target.Row<Pixel>(y + row) + (Step > 0 ? x : x + width - 1);
        int i = 0;
        while (i < width)
        {
            const int run = RunAt(runs, base + size_t(i), width - i);
            const uint32_t first = native[base + size_t(i)];
            if (first <= 0x00FFFFFFu)
            {
                // Transparent run.
            }
            else if (white && first >= 0xFF000000u)
            {
                for (int k = i; k < i + run; ++k)
                {
                    StorePixel(d[Step * k], native[base + size_t(k)]);
                }
            }
            else if (white)
            {
                for (int k = i; k < i + run; ++k)
                {
                    Pixel& pixel = d[Step * k];
                    StorePixel(pixel, NativeOver(pixel, native[base + size_t(k)], ch));
                }
            }
            else if (first >= 0xFF000000u && colorAlpha == 255)
            {
                for (int k = i; k < i + run; ++k)
                {
                    StorePixel(d[Step * k], TintNative(native[base + size_t(k)], ch, tint));
                }
            }
            else
            {
                for (int k = i; k < i + run; ++k)
                {
                    const uint32_t n = native[base + size_t(k)];
                    const uint32_t keep = 256 - (n >> 24) * colorAlpha / 255;
                    Pixel& pixel = d[Step * k];
                    StorePixel(pixel, TintNativeOver(pixel, n, ch, tint, keep));
                }
            }
            i += run;
        }
    }
}

// Additive blit by black / not-black runs.
template <typename Pixel, int Step, typename Native>
void BlitRunsAdditive(const DDImageDrawTarget& target, const Native& native, const uint8_t* runs,
                      int srcWidth, const Rect& src, int x, int y, const Color& color)
{
    // A local copy: stores into the surface could otherwise alias the masks.
    const PixelChannel ch[3] = {target.GetChannel(0), target.GetChannel(1), target.GetChannel(2)};
    const bool white = color == Color::White;
    uint32_t scale[3];
    AlphaWeightedChannels(color, scale);
    const int width = src.mWidth;
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        Pixel* const d = target.Row<Pixel>(y + row) + (Step > 0 ? x : x + width - 1);
        int i = 0;
        while (i < width)
        {
            const int run = RunAt(runs, base + size_t(i), width - i);
            if ((native[base + size_t(i)] & 0x00FFFFFFu) != 0)
            {
                for (int k = i; k < i + run; ++k)
                {
                    Pixel& pixel = d[Step * k];
                    const uint32_t n = native[base + size_t(k)];
                    StorePixel(pixel, white ? AddNativeSaturated(pixel, n, ch)
                                            : AddNativeScaledSaturated(pixel, n, ch, scale));
                }
            }
            i += run;
        }
    }
}

// Opaque sources: native pixels copied row by row (16-bit surfaces keep the
// low half of each).
template <typename Pixel, typename Native>
void BlitNativeCopy(const DDImageDrawTarget& target, const Native& native, int srcWidth, const Rect& src,
                    int x, int y)
{
    for (int row = 0; row < src.mHeight; ++row)
    {
        const size_t base = size_t(src.mY + row) * size_t(srcWidth) + size_t(src.mX);
        Pixel* const d = target.Row<Pixel>(y + row) + x;
        for (int i = 0; i < src.mWidth; ++i)
        {
            StorePixel(d[i], native[base + size_t(i)]);
        }
    }
}

// The body shared by the normal and the mirrored run blit.
template <int Step>
bool BlitByAlphaRuns(const DDImageDrawTarget& target, MemoryImage* src, const NativeDisplay* display,
                     const Rect& area, int x, int y, const Color& color)
{
    if (src->GetNativeAlpha(display) == nullptr)
    {
        return false;
    }
    const uint8_t* const runs = src->GetRLAlpha();
    if (runs == nullptr)
    {
        return false;
    }
    const Color c = ClampColor(color);
    const Color tint = color == Color::White ? Color::White : c;
    return DDImageDrawWithNative(src, display,
                                 [&](const auto& native)
                                 {
                                     target.WithPixelType(
                                         [&](auto pixel) {
                                             BlitRunsNormal<decltype(pixel), Step>(
                                                 target, native, runs, src->mWidth, area, x, y, tint);
                                         });
                                 });
}

template <int Step>
bool BlitByAdditiveRuns(const DDImageDrawTarget& target, MemoryImage* src, const NativeDisplay* display,
                        const Rect& area, int x, int y, const Color& color)
{
    src->ScanAlpha();
    const uint8_t* const runs = src->GetRLAdditive(display);
    if (runs == nullptr)
    {
        return false;
    }
    const Color tint = color == Color::White ? Color::White : ClampColor(color);
    return DDImageDrawWithNative(src, display,
                                 [&](const auto& native)
                                 {
                                     target.WithPixelType(
                                         [&](auto pixel) {
                                             BlitRunsAdditive<decltype(pixel), Step>(
                                                 target, native, runs, src->mWidth, area, x, y, tint);
                                         });
                                 });
}

// The steps every unscaled blit shares: a memory-image source, a locked
// destination, and the source rectangle and position clipped to it (x and y
// move with the clip). draw gets them only when something is left to draw.
template <typename Draw>
bool WithClippedBlit(DDImage& image, Image* source, bool mirrored, int& x, int& y, const Rect& srcRect,
                     const Draw& draw)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr)
    {
        return false;
    }
    const DDImageDrawTarget target(image);
    if (!target.IsReady())
    {
        return false;
    }
    Rect area = srcRect;
    if (!ClipBlit(BoundsOf(src), target.GetBounds(), mirrored ? BlitFacing::Mirrored : BlitFacing::Straight,
                  x, y, area))
    {
        return false;
    }
    return draw(src, target, area);
}

} // namespace

void DDImage::Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode)
{
    ScanAlpha();
    if (IsDrawnBy3D())
    {
        // Plain opaque surface pictures are copied by DirectDraw; everything
        // else belongs to Direct3D, which does not draw yet. There is no
        // transform stack to wait for.
        DDImage* const src = dynamic_cast<DDImage*>(source);
        if (src != nullptr && src->mSurface != nullptr && mode == DrawMode::Normal && color == Color::White &&
            !src->mHasAlpha)
        {
            RECT dest;
            RECT from;
            Rect(x, y, srcRect.mWidth, srcRect.mHeight).ToRECT(&dest);
            srcRect.ToRECT(&from);
            if (BltFromSurface(src, dest, from))
            {
                DropMemoryCopies();
            }
        }
        return;
    }
    if (!BlitsInSurface(*this) || !DDImageDrawHasSurface(*this))
    {
        if (DDImageDrawCanUseMemory(*this))
        {
            MemoryImage::Blit(source, x, y, srcRect, color, mode);
        }
        return;
    }
    DDImageDrawByMode(
        *this, mode, [&] { return BlitNormal(source, x, y, srcRect, color); },
        [&] { return BlitAdditive(source, x, y, srcRect, color); });
}

void DDImage::BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, DrawMode mode)
{
    if (IsDrawnBy3D())
    {
        // Direct3D's filtered blit; it does not draw yet.
        return;
    }
    BlitRotated(source, x, y, srcRect, clip, color, mode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                           DrawMode mode)
{
    if (IsDrawnBy3D())
    {
        return;
    }
    ScanAlpha();
    if (!BlitsInSurface(*this) || !DDImageDrawHasSurface(*this))
    {
        // Memory images have no mirrored blit: nothing is drawn, and the
        // picture stays where it is.
        MemoryImage::BlitMirrored(source, x, y, srcRect, color, mode);
        return;
    }
    DDImageDrawByMode(
        *this, mode, [&] { return BlitMirroredNormal(source, x, y, srcRect, color); },
        [&] { return BlitMirroredAdditive(source, x, y, srcRect, color); });
}

bool DDImage::BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return WithClippedBlit(
        *this, source, false, x, y, srcRect,
        [&](MemoryImage* src, const DDImageDrawTarget& target, const Rect& area)
        {
            src->ScanAlpha();
            DDImage* const surfaceSource = dynamic_cast<DDImage*>(source);
            const bool sourceHasSurface = surfaceSource != nullptr && surfaceSource->mSurface != nullptr;
            const bool white = color == Color::White;

            if (src->mIsVolatile && !sourceHasSurface && white)
            {
                // The picture changes every frame: caches would be thrown away at once.
                const SourcePixels pixels(src);
                if (!pixels.IsValid())
                {
                    return false;
                }
                target.WithPixelType([&](auto pixel)
                                     { BlitVolatile<decltype(pixel)>(target, pixels, area, x, y); });
                return true;
            }
            if (src->mHasAlpha || !white)
            {
                return BlitByAlphaRuns<1>(target, src, mDDInterface, area, x, y, color);
            }
            // A picture asked for in video memory is not pulled into a system-memory
            // destination by DirectDraw; copying a surface onto itself is left to the
            // native copy.
            if (sourceHasSurface && surfaceSource != this &&
                !(!mWantVideoMemory && surfaceSource->mWantVideoMemory))
            {
                RECT dest;
                RECT from;
                Rect(x, y, area.mWidth, area.mHeight).ToRECT(&dest);
                area.ToRECT(&from);
                return BltFromSurface(surfaceSource, dest, from);
            }
            if (src->mHasTrans)
            {
                // Only transparent and opaque runs: the first are skipped whole, the
                // others copied.
                return BlitByAlphaRuns<1>(target, src, mDDInterface, area, x, y, color);
            }
            return DDImageDrawWithNative(
                src, mDDInterface,
                [&](const auto& native)
                {
                    target.WithPixelType(
                        [&](auto pixel)
                        { BlitNativeCopy<decltype(pixel)>(target, native, src->mWidth, area, x, y); });
                });
        });
}

bool DDImage::BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return WithClippedBlit(*this, source, false, x, y, srcRect,
                           [&](MemoryImage* src, const DDImageDrawTarget& target, const Rect& area)
                           { return BlitByAdditiveRuns<1>(target, src, mDDInterface, area, x, y, color); });
}

bool DDImage::BlitMirroredNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return WithClippedBlit(*this, source, true, x, y, srcRect,
                           [&](MemoryImage* src, const DDImageDrawTarget& target, const Rect& area)
                           {
                               src->ScanAlpha();
                               return BlitByAlphaRuns<-1>(target, src, mDDInterface, area, x, y, color);
                           });
}

bool DDImage::BlitMirroredAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return WithClippedBlit(*this, source, true, x, y, srcRect,
                           [&](MemoryImage* src, const DDImageDrawTarget& target, const Rect& area)
                           { return BlitByAdditiveRuns<-1>(target, src, mDDInterface, area, x, y, color); });
}

} // namespace Tern
