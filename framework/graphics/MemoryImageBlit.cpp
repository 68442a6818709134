// Plain blits of memory images: normal (with the run-length fast path) and
// additive.

#include <algorithm>
#include <type_traits>

#include "framework/graphics/AlphaRuns.h"
#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/ClipBlit.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRows.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RowWalks.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// The steps both blits share: a memory-image source, the destination's
// rows, and the source rectangle and position cut to both (x and y move
// with the cut). draw runs only when something is left, and returns false
// where it gave up before writing, which leaves the bits unmarked.
template <typename Draw>
void WithClippedMemoryBlit(MemoryImage& image, Image* source, int& x, int& y, const Rect& srcRect,
                           const Draw& draw)
{
    // The cast gives null for a null source as well as for an image of another kind; either way
    // the blit ends here with nothing written or marked.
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
    const MemoryImageRows rows(dest, image.mWidth, image.mHeight);
    // The order of the two tests matters: draw is not called when the cut leaves nothing, and such
    // a blit still marks the bits. x and y refer to the caller's own variables, so a draw that
    // captured them by reference works with the cut position.
    if (ClipBlit(Rect(0, 0, src->mWidth, src->mHeight), rows.GetBounds(), BlitFacing::Straight, x, y, area) &&
        !draw(src, rows, area))
    {
        return;
    }
    image.MarkBitsChanged();
}

// Calls write(i, pixels, count) over a source row of width pixels: at once
// for 8888 pixels, a piece at a time through a gathered copy for palettised
// ones.
template <typename SourceRow, typename Write> void WithSourceSpans(SourceRow s, int width, const Write& write)
{
    // Chosen at compile time, since a row that is not a pointer has no run of 32-bit pixels to
    // hand over.
    if constexpr (std::is_pointer_v<SourceRow>)
    {
        write(0, s, width);
    }
    else
    {
        // A row of 150 palettised pixels goes out as pieces of 64, 64 and 22, with i at 0, 64 and
        // 128. The buffer is filled again for the next piece, so write must be done with the
        // pixels when it returns.
        constexpr int kPiece = 64;
        uint32_t gathered[kPiece];
        for (int i = 0; i < width; i += kPiece)
        {
            const int count = width - i < kPiece ? width - i : kPiece;
            for (int j = 0; j < count; ++j)
            {
                gathered[j] = s[i + j];
            }
            write(i, gathered, count);
        }
    }
}

// Row writers of the normal blit. SourceRow is a row of 8888 pixels or of
// palette entries; both read as s[i].

template <typename SourceRow> void BlendRowOver(uint32_t* d, SourceRow s, int width)
{
    for (int i = 0; i < width; ++i)
    {
        const uint32_t pixel = s[i];
        // A clear source pixel leaves the destination bits as they are, whatever colour it
        // carries.
        if ((pixel >> 24) != 0)
        {
            d[i] = BlendOverPixel(d[i], pixel);
        }
    }
}

// Blends a row under a colour that is not white. Clear source pixels are not skipped here, and c
// has to be clamped already, which BlitNormal sees to.
template <typename SourceRow> void BlendRowColored(uint32_t* d, SourceRow s, int width, const Color& c)
{
    for (int i = 0; i < width; ++i)
    {
        d[i] = BlendColored(d[i], s[i], c);
    }
}

// An opaque destination under a white blit: the source's alpha runs copy
// opaque stretches whole (those that follow one another in one copy) and
// skip clear ones.
template <typename SourceRow> void BlendRowByRuns(uint32_t* d, SourceRow s, const uint8_t* runs, int width)
{
    // runs must point at the entry of the row's first drawn pixel, as it is walked from 0
    // alongside s. The first function says whether the run at i is opaque and so may be joined to
    // its neighbours; the second draws a stretch.
    ForEachJoinedRun(
        runs, 0, width, [&](int i) { return (s[i] >> 24) == 255; },
        [&](int i, int run)
        {
            // The alpha of the first pixel decides for the whole stretch: 255 copies it, 0 leaves
            // the destination alone, and a value between blends its pixels one by one.
            const uint32_t alpha = s[i] >> 24;
            if (alpha == 255)
            {
                if constexpr (std::is_pointer_v<SourceRow>)
                {
                    CopyRow(d + i, s + i, run);
                }
                else
                {
                    // Palette entries have to be looked up singly, so there is no block to copy.
                    for (int k = i; k < i + run; ++k)
                    {
                        d[k] = s[k];
                    }
                }
            }
            else if (alpha != 0)
            {
                // Both forms of this blend take the destination as opaque, which is why BlitNormal
                // comes here only when neither of the destination's alpha flags is set.
                if constexpr (std::is_pointer_v<SourceRow>)
                {
                    OverOpaqueRow(d + i, s + i, run);
                }
                else
                {
                    for (int k = i; k < i + run; ++k)
                    {
                        d[k] = BlendOverOpaque(d[k], s[k]);
                    }
                }
            }
        });
}

} // namespace

// Picks the blit by mode. A mode other than these two writes nothing and leaves the bits unmarked.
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

// Tries three ways in order: a blend per pixel if the destination may be non-opaque or the colour
// is not white, whole-row copies for an opaque 8888 source, and the source's alpha runs for the
// rest.
void MemoryImage::BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    WithClippedMemoryBlit(
        *this, source, x, y, srcRect,
        [&](MemoryImage* src, const MemoryImageRows& rows, const Rect& area)
        {
            const SourcePixels view(src);
            if (!view.IsValid())
            {
                return false;
            }
            const bool white = color == Color::White;
            // The two flags are the destination's own, not the source's. ClearRect sets mHasTrans
            // so that later blits onto the image turn in here.
            if (mHasAlpha || mHasTrans || !white)
            {
                const Color c = ClampColor(color);
                view.ForEachRow(area.mX, area.mY, area.mHeight,
                                [&](int row, auto s)
                                {
                                    // x and y are positions in the destination, area holds those
                                    // in the source. s is a pixel pointer or a palette row, and
                                    // the row writers are instantiated for both.
                                    uint32_t* const d = rows.Row<uint32_t>(y + row) + x;
                                    if (white)
                                    {
                                        BlendRowOver(d, s, area.mWidth);
                                    }
                                    else
                                    {
                                        BlendRowColored(d, s, area.mWidth, c);
                                    }
                                });
                return true;
            }
            // The palette test comes first, so a palettised source is not asked for its scan, and
            // PixelsAt is used on 8888 pixels only.
            if (!view.IsPalettised() && src->IsScannedOpaque())
            {
                // Every run would be an opaque one: whole rows copied.
                for (int row = 0; row < area.mHeight; ++row)
                {
                    CopyRow(rows.Row<uint32_t>(y + row) + x, view.PixelsAt(area.mX, area.mY + row),
                            area.mWidth);
                }
                return true;
            }
            const uint8_t* const runs = src->GetRLAlpha();
            if (runs == nullptr)
            {
                return false;
            }
            view.ForEachRow(area.mX, area.mY, area.mHeight,
                            [&](int row, auto s)
                            {
                                // The run table has one entry per source pixel, laid out like the
                                // picture. For a source 100 wide and an area starting at (5, 2),
                                // the first row begins at entry 205.
                                const size_t base = size_t(area.mY + row) * size_t(src->mWidth) + area.mX;
                                BlendRowByRuns(rows.Row<uint32_t>(y + row) + x, s, runs + base, area.mWidth);
                            });
            return true;
        });
}

// Adds the source to the destination, either from terms the source keeps ready or, for a tint, a
// source without alpha or a blit onto itself, by weighting its pixels during the walk.
void MemoryImage::BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    WithClippedMemoryBlit(
        *this, source, x, y, srcRect,
        [&](MemoryImage* src, const MemoryImageRows& rows, const Rect& area)
        {
            // Has to run before mHasAlpha is read, both for the choice just below and for the row
            // writer picked further down.
            src->ScanAlpha();
            const bool white = color == Color::White;
            const uint32_t* const scaled =
                white && src->mHasAlpha && src != this ? src->GetAlphaScaled() : nullptr;
            if (scaled != nullptr)
            {
                // A byte-saturating add of terms made once per picture, over
                // each row's span of non-zero ones.
                const uint32_t* const spans = scaled + src->GetPixelCount();
                for (int row = 0; row < area.mHeight; ++row)
                {
                    const int sourceRow = area.mY + row;
                    // The span is cut to the area. With a span of 30 to 40 and an area of 15
                    // columns from 20, begin is 30 and end 35: five terms are added, starting at x
                    // + 10.
                    const int begin = std::max(int(spans[2 * sourceRow]), area.mX);
                    const int end = std::min(int(spans[2 * sourceRow + 1]), area.mX + area.mWidth);
                    // False for a row whose span is empty or lies outside the area.
                    if (begin < end)
                    {
                        AddScaledRow(rows.Row<uint32_t>(y + row) + x + (begin - area.mX),
                                     scaled + size_t(sourceRow) * size_t(src->mWidth) + size_t(begin),
                                     end - begin);
                    }
                }
                return true;
            }
            uint32_t scale[3];
            AlphaWeightedChannels(ClampColor(color), scale);
            const uint8_t* const saturation = GetSaturationTable();
            const int width = area.mWidth;
            const SourcePixels view(src);
            if (!view.IsValid())
            {
                return false;
            }
            // The row writer is picked once from the two flags, so the loops inside do not test
            // them again.
            WithAddRow(white, src->mHasAlpha,
                       [&](auto addRow)
                       {
                           view.ForEachRow(area.mX, area.mY, area.mHeight,
                                           [&](int row, auto s)
                                           {
                                               uint32_t* const d = rows.Row<uint32_t>(y + row) + x;
                                               // i counts from the start of the cut row, so the
                                               // same offset places a gathered piece in the
                                               // destination.
                                               WithSourceSpans(
                                                   s, width,
                                                   [&](int i, const uint32_t* from, int count)
                                                   { addRow(d + i, from, count, scale, saturation); });
                                           });
                       });
            return true;
        });
}

} // namespace Tern
