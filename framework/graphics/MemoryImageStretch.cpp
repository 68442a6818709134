// Stretched blits of memory images: nearest-neighbour ("fast") and a
// separable box/linear resample ("smooth"), blended row by row.

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/AlphaRuns.h"
#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/GatherRows.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SmoothResample.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// Takes 64 bits so that the far-off values TruncToInt64 can return are clamped before they are
// narrowed to int. With size 10, -3 gives 0 and 12 gives 9. The size must be positive: 0 would
// give -1, so the fast blit turns empty sources away first.
int64_t ClampIndex(int64_t index, int size)
{
    return index < 0 ? 0 : (index >= size ? size - 1 : index);
}

} // namespace

// Cuts the destination to what can show and cuts the source window by the same proportion, so
// clipping never changes the scale. Example: a destination at x -10, 100 wide, fed from source x
// 0, 50 wide, and cut only at the left edge, leaves visible x 0, width 90, srcX 0 + 10 * 50 / 100
// = 5 and srcWidth 50 + 0.5 * (90 - 100) = 45.
bool MemoryImage::StretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip, Rect& visible,
                              double& srcX, double& srcY, double& srcWidth, double& srcHeight) const
{
    // The destination size is the divisor below, so zero and negative sizes leave here, with the
    // output arguments still unset.
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0)
    {
        return false;
    }
    visible = clip.Intersection(GetBounds()).Intersection(destRect);
    // The subtraction is done in 64 bits because the difference of two ints far apart can overflow
    // an int.
    srcX = srcRect.mX + double(int64_t(visible.mX) - destRect.mX) * srcRect.mWidth / destRect.mWidth;
    srcY = srcRect.mY + double(int64_t(visible.mY) - destRect.mY) * srcRect.mHeight / destRect.mHeight;
    srcWidth = srcRect.mWidth +
               (double(srcRect.mWidth) / destRect.mWidth) * double(int64_t(visible.mWidth) - destRect.mWidth);
    srcHeight = srcRect.mHeight + (double(srcRect.mHeight) / destRect.mHeight) *
                                      double(int64_t(visible.mHeight) - destRect.mHeight);
    return srcWidth > 0.0 && srcHeight > 0.0 && visible.mWidth > 0 && visible.mHeight > 0;
}

// Checks the source and mode, lets StretchClip reduce the request to a visible rectangle and a
// fractional source window, and hands both to the fast or the smooth path. A source that is not a
// MemoryImage, or another draw mode, draws nothing.
void MemoryImage::BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, DrawMode mode, bool fastStretch)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr || (mode != DrawMode::Normal && mode != DrawMode::Additive))
    {
        return;
    }
    GetBits();
    Rect visible;
    double srcX;
    double srcY;
    double srcWidth;
    double srcHeight;
    if (!StretchClip(destRect, srcRect, clip, visible, srcX, srcY, srcWidth, srcHeight) || src->mWidth <= 0 ||
        src->mHeight <= 0)
    {
        return;
    }
    if (fastStretch)
    {
        BlitStretchedFast(src, visible, srcX, srcY, srcWidth, srcHeight, color, mode);
    }
    else
    {
        BlitStretchedSmooth(src, visible, srcX, srcY, srcWidth, srcHeight, color, mode);
    }
}

// Nearest-neighbour path: source columns are worked out once, source rows as the walk goes down,
// and one of several row routines does the blending. The choice depends on the mode, on whether
// the colour is white, and on whether the image is drawn onto itself.
void MemoryImage::BlitStretchedFast(MemoryImage* source, const Rect& visible, double srcX, double srcY,
                                    double srcWidth, double srcHeight, const Color& color, DrawMode mode)
{
    uint32_t* const dest = GetBits();
    if (dest == nullptr)
    {
        return;
    }
    // Pixels are written inside area, but the mapping below stays relative to visible, so a
    // further cut here would not shift the picture.
    const Rect area = visible.Intersection(GetBounds());
    if (area.mWidth <= 0 || area.mHeight <= 0 || source->mWidth <= 0 || source->mHeight <= 0)
    {
        MarkBitsChanged();
        return;
    }
    // The comparison uses the colour as given, before clamping; the clamped copy serves the
    // arithmetic.
    const bool white = color == Color::White;
    const Color tint = ClampColor(color);
    const SourcePixels pixels(source);
    if (!pixels.IsValid())
    {
        return;
    }
    // Source distance per destination pixel. A window 4 wide shown 8 wide gives 0.5, so with srcX
    // 0 the columns read are 0, 0, 1, 1, 2, 2, 3, 3.
    const double stepX = srcWidth / visible.mWidth;
    const double stepY = srcHeight / visible.mHeight;

    // Columns are the same for every row; the mapping is kept as asked and
    // reads outside the picture take its edge.
    std::vector<int> columns(size_t(area.mWidth));
    for (int j = 0; j < area.mWidth; ++j)
    {
        // Multiplied out from the start for each column instead of adding stepX repeatedly, so
        // rounding errors do not build up along the row.
        const int64_t column = TruncToInt64(srcX + double(j + area.mX - visible.mX) * stepX);
        columns[size_t(j)] = static_cast<int>(ClampIndex(column, source->mWidth));
    }
    // The source's form is chosen once: the pixel loops read a plain
    // pointer or go through the colour table, with no test per pixel.
    auto forEachRow = [&](auto drawRow)
    {
        // drawRow receives the readable source row, the destination pointer at the area's left
        // edge, and the source row number, which lets callers notice a repeated row. Both row
        // forms are indexed the same way, so the generic lambdas below work with either.
        auto walk = [&](auto rowAt)
        {
            for (int i = 0; i < area.mHeight; ++i)
            {
                const int64_t sourceRow = ClampIndex(
                    TruncToInt64(srcY + double(i + area.mY - visible.mY) * stepY), source->mHeight);
                drawRow(rowAt(static_cast<int>(sourceRow)),
                        dest + size_t(area.mY + i) * size_t(mWidth) + area.mX, static_cast<int>(sourceRow));
            }
        };
        if (pixels.IsPalettised())
        {
            walk(
                [&](int y) {
                    return IndexedRow{source->mColorIndices + size_t(y) * size_t(source->mWidth),
                                      source->mColorTable};
                });
        }
        else
        {
            walk([&](int y) { return pixels.PixelsAt(0, y); });
        }
    };

    if (mode == DrawMode::Additive)
    {
        // Comes before the reads of mHasAlpha below, which decide whether the source alpha scales
        // what is added.
        source->ScanAlpha();
        uint32_t scale[3];
        // Each scale is at most 255 because tint is clamped, so a coloured add is at most 255 *
        // 255 / 256 = 254. Added to a destination channel of 255 that makes 509, inside the
        // 512-entry saturation table. The white cases ignore scale.
        AlphaWeightedChannels(tint, scale);
        const uint8_t* const saturation = GetSaturationTable();
        if (source == this)
        {
            // Each read must see the writes before it: one pixel at a time.
            WithAddPixel(white, source->mHasAlpha,
                         [&](auto addPixel)
                         {
                             forEachRow(
                                 [&](const auto& row, uint32_t* d, int)
                                 {
                                     for (int j = 0; j < area.mWidth; ++j)
                                     {
                                         d[j] = addPixel(d[j], row[columns[size_t(j)]], scale, saturation);
                                     }
                                 });
                         });
        }
        else if (const uint32_t* const scaled =
                     white && source->mHasAlpha ? source->GetAlphaScaled() : nullptr;
                 scaled != nullptr)
        {
            // The picture's alpha-scaled terms gathered once per source row,
            // then a byte-saturating add.
            std::vector<uint32_t> gathered(size_t(area.mWidth));
            // No clamped source row is -1, so the first row is always gathered.
            int gatheredRow = -1;
            forEachRow(
                [&](const auto&, uint32_t* d, int sourceRow)
                {
                    // The vertical step is positive, so equal source rows follow one another and
                    // remembering one is enough. Keeping it is valid because the source is a
                    // different image here, and the writes to d cannot change it.
                    if (sourceRow != gatheredRow)
                    {
                        const uint32_t* const terms = scaled + size_t(sourceRow) * size_t(source->mWidth);
                        for (int j = 0; j < area.mWidth; ++j)
                        {
                            gathered[size_t(j)] = terms[columns[size_t(j)]];
                        }
                        gatheredRow = sourceRow;
                    }
                    AddScaledRow(d, gathered.data(), area.mWidth);
                });
        }
        else
        {
            // The row's source pixels gathered, then added several at a time.
            std::vector<uint32_t> gathered(size_t(area.mWidth));
            // Takes the remaining cases: a coloured add, a source without alpha, or a source for
            // which GetAlphaScaled gave null.
            WithAddRow(white, source->mHasAlpha,
                       [&](auto addRow)
                       {
                           forEachRow(
                               [&](const auto& row, uint32_t* d, int)
                               {
                                   for (int j = 0; j < area.mWidth; ++j)
                                   {
                                       gathered[size_t(j)] = row[columns[size_t(j)]];
                                   }
                                   addRow(d, gathered.data(), area.mWidth, scale, saturation);
                               });
                       });
        }
    }
    else if (white && source == this)
    {
        // Each read must see the writes before it: one pixel at a time.
        forEachRow([&](const auto& row, uint32_t* d, int)
                   { OverGatherRowScalar(d, row, columns.data(), area.mWidth); });
    }
    else if (white)
    {
        // A source row shown on several destination rows is gathered once.
        std::vector<uint32_t> kept(size_t(area.mWidth));
        int keptRow = -1;
        forEachRow(
            [&](const auto& row, uint32_t* d, int sourceRow)
            {
                // At twice the height every source row comes up about twice in a row; the repeat
                // is blended from kept without going through the columns again. As above, this
                // relies on the source not being the destination.
                if (sourceRow == keptRow)
                {
                    OverKeptRow(d, kept.data(), area.mWidth);
                }
                else
                {
                    // Blends the row and leaves its gathered pixels in kept, so keptRow may be set
                    // only after this call.
                    StretchOverRow(d, row, columns.data(), area.mWidth, kept.data());
                    keptRow = sourceRow;
                }
            });
    }
    else
    {
        forEachRow(
            [&](const auto& row, uint32_t* d, int)
            {
                for (int j = 0; j < area.mWidth; ++j)
                {
                    // The tint's alpha multiplies the source alpha: 128 with an opaque pixel gives
                    // a weight of 128, and a product that comes to 0 leaves the destination pixel
                    // as it was. Working pixel by pixel also suits an image drawn onto itself.
                    d[j] = BlendColored(d[j], row[columns[size_t(j)]], tint);
                }
            });
    }
    MarkBitsChanged();
}

// Resampled path: the resampler produces rows of the visible size, which are blended either as
// they are made or from a stored copy of the whole picture. The source must be read before GetBits
// when both are the same image.
void MemoryImage::BlitStretchedSmooth(MemoryImage* source, const Rect& visible, double srcX, double srcY,
                                      double srcWidth, double srcHeight, const Color& color, DrawMode mode)
{
    if (visible.mWidth <= 0 || visible.mHeight <= 0 || source->mWidth <= 0 || source->mHeight <= 0)
    {
        return;
    }
    const SourcePixels pixels(source);
    if (!pixels.IsValid())
    {
        return;
    }
    if (mode != DrawMode::Normal && mode != DrawMode::Additive)
    {
        return;
    }
    SmoothResampler& resampler = ThreadSmoothResampler();
    // Must precede Row and OverRow, as it gives the resampler its source window and output size.
    // Rows are then numbered from the top of visible, not of the image.
    resampler.Start(pixels, srcX, srcY, srcWidth, srcHeight, visible.mWidth, visible.mHeight);

    // A picture drawn onto itself must not read rows it has already written,
    // and the additive blend's form follows the alphas of the whole
    // resampled picture: both take the whole picture first.
    const bool additive = mode == DrawMode::Additive;
    const bool whole = additive || source == this;
    // Kept between calls on a thread so its memory can be reused; its contents mean something only
    // when whole is true.
    thread_local std::vector<uint32_t> resampled;
    if (whole)
    {
        // The resize also shrinks, so the alpha scan below never meets pixels left over from a
        // larger earlier picture.
        resampled.resize(size_t(visible.mWidth) * size_t(visible.mHeight));
        for (int y = 0; y < visible.mHeight; ++y)
        {
            const uint32_t* row = resampler.Row(y);
            std::copy(row, row + visible.mWidth, resampled.begin() + ptrdiff_t(y) * visible.mWidth);
        }
    }
    // Only now: the pixels of a palettised picture drawn onto itself are made
    // here, and its palette, which the resample read, goes.
    uint32_t* const dest = GetBits();
    if (dest == nullptr)
    {
        return;
    }
    const Rect area = visible.Intersection(GetBounds());
    // Columns of visible that lie left of area; resampled rows begin at visible's left edge, so
    // reads skip this many.
    const int first = area.mX - visible.mX;
    // Takes a row counted from visible's top and returns its pixel under area's left edge, from
    // the stored picture or made on demand.
    auto resampledRow = [&](int row)
    {
        return whole ? resampled.data() + size_t(row) * size_t(visible.mWidth) + first
                     : resampler.Row(row) + first;
    };
    const bool white = color == Color::White;
    if (additive)
    {
        // As the blit of the resampled picture would add it.
        bool hasAlpha = false;
        for (const uint32_t p : resampled)
        {
            // Only an alpha strictly between 0 and 255 counts. Alphas of 0 and 255 alone leave the
            // flag false, and the colours are then added without alpha scaling; one pixel of 128
            // makes every pixel's alpha count.
            hasAlpha = hasAlpha || ((p >> 24) != 0 && (p >> 24) != 255);
        }
        uint32_t scale[3];
        AlphaWeightedChannels(ClampColor(color), scale);
        const uint8_t* const saturation = GetSaturationTable();
        WithAddRow(white, hasAlpha,
                   [&](auto addRow)
                   {
                       for (int y = area.mY; y < area.mY + area.mHeight; ++y)
                       {
                           addRow(dest + size_t(y) * size_t(mWidth) + area.mX, resampledRow(y - visible.mY),
                                  area.mWidth, scale, saturation);
                       }
                   });
    }
    else if (!white)
    {
        const Color tint = ClampColor(color);
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        {
            uint32_t* const d = dest + size_t(y) * size_t(mWidth) + area.mX;
            const uint32_t* const s = resampledRow(y - visible.mY);
            for (int x = 0; x < area.mWidth; ++x)
            {
                d[x] = BlendColored(d[x], s[x], tint);
            }
        }
    }
    else
    {
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        {
            uint32_t* const d = dest + size_t(y) * size_t(mWidth) + area.mX;
            // In this branch whole means the image is drawn onto itself, so the stored copy is
            // used. Otherwise the resampler blends straight into the destination with no copy in
            // between.
            if (whole)
            {
                SmoothOverRow(d, resampledRow(y - visible.mY), area.mWidth);
            }
            else
            {
                resampler.OverRow(y - visible.mY, first, area.mWidth, d);
            }
        }
    }
    MarkBitsChanged();
}

} // namespace Tern
