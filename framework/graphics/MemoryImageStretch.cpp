// Stretched blits of memory images: nearest-neighbour ("fast") and a
// separable box/linear resample ("smooth").

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/AlphaRuns.h"
#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/GatherRows.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// One source pixel's share of a destination pixel along one axis; the taps
// of each destination pixel sum to 256.
struct Tap
{
    int index;
    int weight;
};

int64_t ClampIndex(int64_t index, int size)
{
    return index < 0 ? 0 : (index >= size ? size - 1 : index);
}

// Taps for count destination pixels showing source pixels start ..
// start + length on an axis of the given size. Enlarging interpolates
// between the two nearest pixels, end pixel onto end pixel; shrinking spreads
// each source pixel over the cells it covers. Indices outside the picture
// read its edge.
void BuildTaps(double start, double length, int count, int size, std::vector<int>& first,
               std::vector<Tap>& taps)
{
    first.assign(size_t(count) + 1, 0);
    taps.clear();
    if (double(count) > length)
    {
        const double step = count > 1 && length > 1.0 ? (length - 1.0) / (count - 1) : 0.0;
        for (int i = 0; i < count; ++i)
        {
            first[size_t(i)] = static_cast<int>(taps.size());
            const double position = start + step * i;
            const double base = std::floor(position);
            const int upper = static_cast<int>((position - base) * 256.0);
            const int64_t index = TruncToInt64(base);
            taps.push_back(Tap{static_cast<int>(ClampIndex(index, size)), 256 - upper});
            if (upper > 0)
            {
                taps.push_back(Tap{static_cast<int>(ClampIndex(index + 1, size)), upper});
            }
        }
    }
    else
    {
        const double scale = length / count;
        for (int i = 0; i < count; ++i)
        {
            first[size_t(i)] = static_cast<int>(taps.size());
            const double a = start + scale * i;
            const double b = a + scale;
            // Weights from rounded running sums, so each cell totals 256.
            // Everything beyond an edge reads the edge pixel: one tap each.
            int given = 0;
            auto addPiece = [&](double pieceEnd, int64_t index)
            {
                const int total = static_cast<int>((pieceEnd - a) / scale * 256.0 + 0.5);
                const int weight = (total > 256 ? 256 : total) - given;
                if (weight > 0)
                {
                    taps.push_back(Tap{static_cast<int>(ClampIndex(index, size)), weight});
                    given += weight;
                }
            };
            if (a < 0.0)
            {
                addPiece(b < 0.0 ? b : 0.0, 0);
            }
            const double cellsEnd = std::ceil(b) < double(size) ? std::ceil(b) : double(size);
            for (double j = a > 0.0 ? std::floor(a) : 0.0; j < cellsEnd; j += 1.0)
            {
                addPiece(j + 1.0 < b ? j + 1.0 : b, static_cast<int64_t>(j));
            }
            if (b > double(size))
            {
                addPiece(b, size - 1);
            }
            if (given < 256)
            {
                if (taps.size() == size_t(first[size_t(i)]))
                {
                    taps.push_back(Tap{static_cast<int>(ClampIndex(TruncToInt64(std::floor(a)), size)), 0});
                }
                taps.back().weight += 256 - given;
            }
        }
    }
    first[size_t(count)] = static_cast<int>(taps.size());
}

// Horizontally resampled source rows, four sums per pixel (blue, green,
// red, alpha; 0..255 x 256). Neighbouring destination rows share source
// rows, so the last few are kept.
class RowCache
{
public:
    RowCache(const SourcePixels& source, const std::vector<int>& first, const std::vector<Tap>& taps,
             int width, int slots)
        : mSource(source), mFirst(first), mTaps(taps), mWidth(width), mSlots(slots),
          mSums(size_t(slots) * size_t(width) * 4), mRows(size_t(slots), -1), mNext(0)
    {
    }

    const uint32_t* Get(int sourceRow)
    {
        for (int i = 0; i < mSlots; ++i)
        {
            if (mRows[size_t(i)] == sourceRow)
            {
                return &mSums[size_t(i) * size_t(mWidth) * 4];
            }
        }
        const int slot = mNext;
        mNext = (mNext + 1) % mSlots;
        mRows[size_t(slot)] = sourceRow;
        uint32_t* sums = &mSums[size_t(slot) * size_t(mWidth) * 4];
        const SourcePixels::Row row = mSource.RowAt(0, sourceRow);
        for (int x = 0; x < mWidth; ++x)
        {
            uint32_t b = 0;
            uint32_t g = 0;
            uint32_t r = 0;
            uint32_t a = 0;
            for (int t = mFirst[size_t(x)]; t < mFirst[size_t(x) + 1]; ++t)
            {
                const Tap tap = mTaps[size_t(t)];
                const uint32_t p = row[tap.index];
                const uint32_t w = uint32_t(tap.weight);
                b += (p & 0xFF) * w;
                g += ((p >> 8) & 0xFF) * w;
                r += ((p >> 16) & 0xFF) * w;
                a += (p >> 24) * w;
            }
            sums[size_t(x) * 4 + 0] = b;
            sums[size_t(x) * 4 + 1] = g;
            sums[size_t(x) * 4 + 2] = r;
            sums[size_t(x) * 4 + 3] = a;
        }
        return sums;
    }

private:
    const SourcePixels& mSource;
    const std::vector<int>& mFirst;
    const std::vector<Tap>& mTaps;
    const int mWidth;
    const int mSlots;
    std::vector<uint32_t> mSums;
    std::vector<int> mRows;
    int mNext;
};

// Resamples the source area into width x height straight ARGB pixels.
void Resample(const SourcePixels& source, double srcX, double srcY, double srcWidth, double srcHeight,
              int width, int height, uint32_t* out)
{
    std::vector<int> firstX;
    std::vector<Tap> tapsX;
    std::vector<int> firstY;
    std::vector<Tap> tapsY;
    BuildTaps(srcX, srcWidth, width, source.GetWidth(), firstX, tapsX);
    BuildTaps(srcY, srcHeight, height, source.GetHeight(), firstY, tapsY);

    // Destination rows ask for source rows in rising order and share at
    // most their boundary rows, so a few slots serve every scale.
    RowCache cache(source, firstX, tapsX, width, 3);
    std::vector<uint32_t> sums(size_t(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int ty = firstY[size_t(y)]; ty < firstY[size_t(y) + 1]; ++ty)
        {
            const Tap vertical = tapsY[size_t(ty)];
            const uint32_t* row = cache.Get(vertical.index);
            const uint32_t w = uint32_t(vertical.weight);
            for (size_t i = 0; i < sums.size(); ++i)
            {
                sums[i] += row[i] * w;
            }
        }
        uint32_t* outRow = out + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            const uint32_t* sum = &sums[size_t(x) * 4];
            outRow[x] = (((sum[3] + 0x8000) >> 16) << 24) | (((sum[2] + 0x8000) >> 16) << 16) |
                        (((sum[1] + 0x8000) >> 16) << 8) | ((sum[0] + 0x8000) >> 16);
        }
    }
}

} // namespace

bool MemoryImage::StretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip, Rect& visible,
                              double& srcX, double& srcY, double& srcWidth, double& srcHeight) const
{
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0)
    {
        return false;
    }
    visible = clip.Intersection(GetBounds()).Intersection(destRect);
    srcX = srcRect.mX + double(int64_t(visible.mX) - destRect.mX) * srcRect.mWidth / destRect.mWidth;
    srcY = srcRect.mY + double(int64_t(visible.mY) - destRect.mY) * srcRect.mHeight / destRect.mHeight;
    srcWidth = srcRect.mWidth +
               (double(srcRect.mWidth) / destRect.mWidth) * double(int64_t(visible.mWidth) - destRect.mWidth);
    srcHeight = srcRect.mHeight + (double(srcRect.mHeight) / destRect.mHeight) *
                                      double(int64_t(visible.mHeight) - destRect.mHeight);
    return srcWidth > 0.0 && srcHeight > 0.0 && visible.mWidth > 0 && visible.mHeight > 0;
}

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

void MemoryImage::BlitStretchedFast(MemoryImage* source, const Rect& visible, double srcX, double srcY,
                                    double srcWidth, double srcHeight, const Color& color, DrawMode mode)
{
    uint32_t* const dest = GetBits();
    if (dest == nullptr)
    {
        return;
    }
    const Rect area = visible.Intersection(GetBounds());
    if (area.mWidth <= 0 || area.mHeight <= 0 || source->mWidth <= 0 || source->mHeight <= 0)
    {
        MarkBitsChanged();
        return;
    }
    const bool white = color == Color::White;
    const Color tint = ClampColor(color);
    const SourcePixels pixels(source);
    if (!pixels.IsValid())
    {
        return;
    }
    const double stepX = srcWidth / visible.mWidth;
    const double stepY = srcHeight / visible.mHeight;

    // Columns are the same for every row; the mapping is kept as asked and
    // reads outside the picture take its edge.
    std::vector<int> columns(size_t(area.mWidth));
    for (int j = 0; j < area.mWidth; ++j)
    {
        const int64_t column = TruncToInt64(srcX + double(j + area.mX - visible.mX) * stepX);
        columns[size_t(j)] = static_cast<int>(ClampIndex(column, source->mWidth));
    }
    // The source's form is chosen once: the pixel loops read a plain
    // pointer or go through the colour table, with no test per pixel.
    auto forEachRow = [&](auto drawRow)
    {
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
        source->ScanAlpha();
        uint32_t scale[3];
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
            int gatheredRow = -1;
            forEachRow(
                [&](const auto&, uint32_t* d, int sourceRow)
                {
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
                if (sourceRow == keptRow)
                {
                    OverKeptRow(d, kept.data(), area.mWidth);
                }
                else
                {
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
                    d[j] = BlendColored(d[j], row[columns[size_t(j)]], tint);
                }
            });
    }
    MarkBitsChanged();
}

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
    std::vector<uint32_t> resampled(size_t(visible.mWidth) * size_t(visible.mHeight));
    Resample(pixels, srcX, srcY, srcWidth, srcHeight, visible.mWidth, visible.mHeight, resampled.data());

    if (color != Color::White || mode != DrawMode::Normal)
    {
        // Colour and mode come from the ordinary blit of the resampled picture.
        MemoryImage resampledImage(mApp);
        resampledImage.SetBits(resampled.data(), visible.mWidth, visible.mHeight);
        Blit(&resampledImage, visible.mX, visible.mY, Rect(0, 0, visible.mWidth, visible.mHeight), color,
             mode);
        return;
    }

    uint32_t* const dest = GetBits();
    if (dest == nullptr)
    {
        return;
    }
    const Rect area = visible.Intersection(GetBounds());
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
    {
        const uint32_t* s = resampled.data() + size_t(y - visible.mY) * size_t(visible.mWidth);
        uint32_t* d = dest + size_t(y) * size_t(mWidth);
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
        {
            const uint32_t p = s[x - visible.mX];
            const uint32_t sourceAlpha = p >> 24;
            if (sourceAlpha == 0)
            {
                continue;
            }
            const uint32_t q = d[x];
            const uint32_t destAlpha = q >> 24;
            const uint32_t alpha = destAlpha == 255 ? 255 : destAlpha + (255 - destAlpha) * sourceAlpha / 255;
            // The source's share of the result: all of it where it is opaque,
            // whatever lies below.
            const uint32_t f = destAlpha == 255 ? sourceAlpha : sourceAlpha * 255 / alpha;
            uint32_t result = alpha << 24;
            for (int shift = 0; shift <= 16; shift += 8)
            {
                const uint32_t channel =
                    ((((q >> shift) & 0xFF) * (256 - f)) >> 8) + ((((p >> shift) & 0xFF) * f) >> 8);
                result |= channel << shift;
            }
            d[x] = result;
        }
    }
    MarkBitsChanged();
}

} // namespace Tern
