// Plain blits of memory images: normal (with the run-length fast path) and
// additive.

#include "framework/graphics/ClipBlit.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// The steps both blits share: a memory-image source, the destination's
// pixels, and the source rectangle and position cut to both (x and y move
// with the cut). draw runs only when something is left, and returns false
// where it gave up before writing, which leaves the bits unmarked.
template <typename Draw>
void WithClippedMemoryBlit(MemoryImage& image, Image* source, int& x, int& y, const Rect& srcRect,
                           const Draw& draw)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr)
    {
        return;
    }
    uint32_t* const dest = image.GetBits();
    if (dest == nullptr)
    {
        return;
    }
    Rect area = srcRect;
    if (ClipBlit(Rect(0, 0, src->mWidth, src->mHeight), Rect(0, 0, image.mWidth, image.mHeight),
                 BlitFacing::Straight, x, y, area) &&
        !draw(src, dest, area))
    {
        return;
    }
    image.MarkBitsChanged();
}

} // namespace

void MemoryImage::Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode)
{
    if (mode == DrawMode::Normal)
    {
        BlitNormal(source, x, y, srcRect, color);
    }
    else if (mode == DrawMode::Additive)
    {
        BlitAdditive(source, x, y, srcRect, color);
    }
}

void MemoryImage::BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    WithClippedMemoryBlit(
        *this, source, x, y, srcRect,
        [&](MemoryImage* src, uint32_t* dest, const Rect& area)
        {
            const bool white = color == Color::White;
            const Color c = ClampColor(color);
            const int width = area.mWidth;
            const SourcePixels view(src);
            if (!view.IsValid())
            {
                return false;
            }
            if (mHasAlpha || mHasTrans || !white)
            {
                view.ForEachRow(area.mX, area.mY, area.mHeight,
                                [&](int row, auto s)
                                {
                                    uint32_t* d = dest + size_t(y + row) * size_t(mWidth) + x;
                                    if (white)
                                    {
                                        for (int i = 0; i < width; ++i)
                                        {
                                            const uint32_t pixel = s[i];
                                            if ((pixel >> 24) != 0)
                                            {
                                                d[i] = BlendOverPixel(d[i], pixel);
                                            }
                                        }
                                    }
                                    else
                                    {
                                        for (int i = 0; i < width; ++i)
                                        {
                                            d[i] = BlendColored(d[i], s[i], c);
                                        }
                                    }
                                });
            }
            else
            {
                const uint8_t* const runs = src->GetRLAlpha();
                if (runs == nullptr)
                {
                    return false;
                }
                view.ForEachRow(
                    area.mX, area.mY, area.mHeight,
                    [&](int row, auto s)
                    {
                        const uint8_t* r = runs + size_t(area.mY + row) * size_t(src->mWidth) + area.mX;
                        uint32_t* d = dest + size_t(y + row) * size_t(mWidth) + x;
                        int i = 0;
                        while (i < width)
                        {
                            int run = r[i];
                            if (run > width - i)
                            {
                                run = width - i;
                            }
                            const uint32_t alpha = s[i] >> 24;
                            if (alpha == 255)
                            {
                                for (int k = i; k < i + run; ++k)
                                {
                                    d[k] = s[k];
                                }
                            }
                            else if (alpha != 0)
                            {
                                for (int k = i; k < i + run; ++k)
                                {
                                    const uint32_t p = s[k];
                                    const uint32_t a = p >> 24;
                                    const uint32_t q = d[k];
                                    const uint32_t red =
                                        (((q >> 16) & 0xFF) * (256 - a) + ((p >> 16) & 0xFF) * a) >> 8;
                                    const uint32_t green =
                                        (((q >> 8) & 0xFF) * (256 - a) + ((p >> 8) & 0xFF) * a) >> 8;
                                    const uint32_t blue =
                                        (((q & 0xFF) * (256 - a)) >> 8) + (((p & 0xFF) * a) >> 8);
                                    d[k] = 0xFF000000u | (red << 16) | (green << 8) | blue;
                                }
                            }
                            i += run;
                        }
                    });
            }
            return true;
        });
}

void MemoryImage::BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    WithClippedMemoryBlit(
        *this, source, x, y, srcRect,
        [&](MemoryImage* src, uint32_t* dest, const Rect& area)
        {
            src->ScanAlpha();
            uint32_t scale[3];
            AlphaWeightedChannels(ClampColor(color), scale);
            const uint8_t* const saturation = GetSaturationTable();
            const int width = area.mWidth;
            const SourcePixels view(src);
            if (!view.IsValid())
            {
                return false;
            }
            WithAddPixel(color == Color::White, src->mHasAlpha,
                         [&](auto addPixel)
                         {
                             view.ForEachRow(area.mX, area.mY, area.mHeight,
                                             [&](int row, auto s)
                                             {
                                                 uint32_t* d = dest + size_t(y + row) * size_t(mWidth) + x;
                                                 for (int i = 0; i < width; ++i)
                                                 {
                                                     d[i] = addPixel(d[i], s[i], scale, saturation);
                                                 }
                                             });
                         });
            return true;
        });
}

} // namespace Tern
