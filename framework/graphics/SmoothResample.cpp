// The smooth resample of memory images, one destination row at a time, and
// the rows that blend it into memory images and surfaces.

#include "framework/graphics/SmoothResample.h"

#include <bit>
#include <cmath>
#include <type_traits>

#include "framework/graphics/BlitSpans.h"
#include "framework/graphics/CpuFeatures.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SourcePixels.h"

#if defined(KRV_BLIT_SPANS_SSE2) && defined(KRV_AVX2_ROWS)
// AVX2 rows, taken when the processor has it.
#define KRV_SMOOTH_AVX2 1
#endif

namespace Tern
{

namespace
{

// The most source rows one destination row may draw on for the wide steps,
// which keep them all at once.
const int kMostWideRows = 16;

int64_t ClampTapIndex(int64_t index, int size)
{
    return index < 0 ? 0 : (index >= size ? size - 1 : index);
}

// The taps of one destination pixel with repeated source pixels (the edge,
// read for everything beyond it) joined: their products add up the same.
int JoinTaps(const ResampleTap* taps, int count, ResampleTap* joined)
{
    int n = 0;
    for (int t = 0; t < count; ++t)
    {
        if (n > 0 && joined[n - 1].index == taps[t].index)
        {
            joined[n - 1].weight += taps[t].weight;
        }
        else
        {
            joined[n++] = taps[t];
        }
    }
    return n;
}

// The most taps any destination pixel has once joined.
int MostJoinedTaps(const std::vector<int>& first, const std::vector<ResampleTap>& taps,
                   std::vector<ResampleTap>& joined)
{
    int most = 0;
    for (size_t i = 0; i + 1 < first.size(); ++i)
    {
        const int count = first[i + 1] - first[i];
        joined.resize(size_t(count) > joined.size() ? size_t(count) : joined.size());
        const int n = JoinTaps(taps.data() + first[i], count, joined.data());
        most = n > most ? n : most;
    }
    return most;
}

} // namespace

void BuildResampleTaps(double start, double length, int count, int size, std::vector<int>& first,
                       std::vector<ResampleTap>& taps)
{
    first.assign(size_t(count) + 1, 0);
    taps.clear();
    if (double(count) > length)
    {
        // Enlarging interpolates between the two nearest pixels, end pixel
        // onto end pixel.
        const double step = count > 1 && length > 1.0 ? (length - 1.0) / (count - 1) : 0.0;
        for (int i = 0; i < count; ++i)
        {
            first[size_t(i)] = static_cast<int>(taps.size());
            const double position = start + step * i;
            const double base = std::floor(position);
            const int upper = static_cast<int>((position - base) * 256.0);
            const int64_t index = TruncToInt64(base);
            taps.push_back(ResampleTap{static_cast<int>(ClampTapIndex(index, size)), 256 - upper});
            if (upper > 0)
            {
                taps.push_back(ResampleTap{static_cast<int>(ClampTapIndex(index + 1, size)), upper});
            }
        }
    }
    else
    {
        // Shrinking spreads each source pixel over the cells it covers.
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
                    taps.push_back(ResampleTap{static_cast<int>(ClampTapIndex(index, size)), weight});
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
                    taps.push_back(
                        ResampleTap{static_cast<int>(ClampTapIndex(TruncToInt64(std::floor(a)), size)), 0});
                }
                taps.back().weight += 256 - given;
            }
        }
    }
    first[size_t(count)] = static_cast<int>(taps.size());
}

SmoothResampler& ThreadSmoothResampler()
{
    thread_local SmoothResampler resampler;
    return resampler;
}

void SmoothResampler::Start(const SourcePixels& source, double srcX, double srcY, double srcWidth,
                            double srcHeight, int width, int height, ResampleSteps steps)
{
    mSource = &source;
    // The rows of sums belong to the last picture read.
    mSlotRow.assign(size_t(mSlots), -1);
    const Geometry geometry{source.GetWidth(),
                            source.GetHeight(),
                            source.IsPalettised(),
                            srcX,
                            srcY,
                            srcWidth,
                            srcHeight,
                            width,
                            height,
                            steps};
    if (mStarted && geometry == mGeometry)
    {
        // A picture drawn again as before (a widget each frame) keeps its taps.
        return;
    }
    mStarted = false;
    mGeometry = geometry;
    mWidth = width;
    mHeight = height;
    BuildResampleTaps(srcX, srcWidth, width, source.GetWidth(), mFirstX, mTapsX);
    BuildResampleTaps(srcY, srcHeight, height, source.GetHeight(), mFirstY, mTapsY);

    // Destination rows ask for source rows in rising order; a row's taps
    // are neighbouring source rows, so a ring one longer than the most taps
    // keeps every row a destination row needs, as the wide steps want. The
    // one-pixel steps add each row in as it comes and need only a few, and
    // take over where the ring would grow large (a picture shrunk to a few
    // rows).
    const int mostRows = MostJoinedTaps(mFirstY, mTapsY, mJoined);
    const bool pairs = steps != ResampleSteps::OnePixel && source.GetWidth() >= 2;
    mWidest = false;
#if defined(KRV_SMOOTH_AVX2)
    mWidest = steps == ResampleSteps::Widest && HasAvx2();
#endif
    // Shrinking rows, the widest steps sum each destination row's source
    // rows first, column by column, then resample that one row: fewer rows
    // to resample than the source has. Any number of rows may be summed.
    // The sums are whole, so the order gives the very same values.
    const bool columnsFirst = pairs && mWidest && !source.IsPalettised() && double(height) < srcHeight;
    const bool ring = pairs && mostRows <= kMostWideRows && !columnsFirst;
    mSlots = ring || mostRows < 3 ? mostRows + 1 : 3;
    mSlotRow.assign(size_t(mSlots), -1);
    // Whole blocks of eight: the widest step reads them.
    mPadded = (width + 7) & ~7;
    mOut.resize(size_t(mPadded));
    mWide = false;
    mColumnsFirst = false;
#if defined(KRV_BLIT_SPANS_SSE2)
    // The wide steps read pixel pairs: a picture one pixel wide has none.
    if (ring || columnsFirst)
    {
        StartWide(columnsFirst);
    }
#endif
    mWidest = mWidest && mWide;
    if (!mWide)
    {
        mScalarSums.resize(size_t(mSlots) * size_t(width) * 4);
        mColumnSums.resize(size_t(width) * 4);
    }
    mStarted = true;
}

const uint32_t* SmoothResampler::SourceRow(int y)
{
    if (!mSource->IsPalettised())
    {
        return mSource->PixelsAt(0, y);
    }
    const int width = mSource->GetWidth();
    mGathered.resize(size_t(width));
    const SourcePixels::Row row = mSource->RowAt(0, y);
    for (int x = 0; x < width; ++x)
    {
        mGathered[size_t(x)] = row[x];
    }
    return mGathered.data();
}

const uint32_t* SmoothResampler::Row(int y)
{
    return mWide ? RowWide(y) : RowScalar(y);
}

// Four sums per pixel (blue, green, red, alpha; 0..255 x 256).
const uint32_t* SmoothResampler::ScalarSums(int sourceRow)
{
    const int slot = sourceRow % mSlots;
    uint32_t* sums = mScalarSums.data() + size_t(slot) * size_t(mWidth) * 4;
    if (mSlotRow[size_t(slot)] == sourceRow)
    {
        return sums;
    }
    mSlotRow[size_t(slot)] = sourceRow;
    const uint32_t* row = SourceRow(sourceRow);
    for (int x = 0; x < mWidth; ++x)
    {
        uint32_t b = 0;
        uint32_t g = 0;
        uint32_t r = 0;
        uint32_t a = 0;
        for (int t = mFirstX[size_t(x)]; t < mFirstX[size_t(x) + 1]; ++t)
        {
            const ResampleTap tap = mTapsX[size_t(t)];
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

const uint32_t* SmoothResampler::RowScalar(int y)
{
    std::fill(mColumnSums.begin(), mColumnSums.end(), 0u);
    for (int ty = mFirstY[size_t(y)]; ty < mFirstY[size_t(y) + 1]; ++ty)
    {
        const ResampleTap vertical = mTapsY[size_t(ty)];
        const uint32_t* row = ScalarSums(vertical.index);
        const uint32_t w = uint32_t(vertical.weight);
        for (size_t i = 0; i < mColumnSums.size(); ++i)
        {
            mColumnSums[i] += row[i] * w;
        }
    }
    for (int x = 0; x < mWidth; ++x)
    {
        const uint32_t* sum = &mColumnSums[size_t(x) * 4];
        mOut[size_t(x)] = (((sum[3] + 0x8000) >> 16) << 24) | (((sum[2] + 0x8000) >> 16) << 16) |
                          (((sum[1] + 0x8000) >> 16) << 8) | ((sum[0] + 0x8000) >> 16);
    }
    return mOut.data();
}

#if defined(KRV_BLIT_SPANS_SSE2)

namespace
{

// Calls body with the pair count as a constant when it is one or two (0:
// the count is only known at run time).
template <typename Body> inline void WithPairCount(int pairs, Body body)
{
    if (pairs == 1)
    {
        body(std::integral_constant<int, 1>());
    }
    else if (pairs == 2)
    {
        body(std::integral_constant<int, 2>());
    }
    else
    {
        body(std::integral_constant<int, 0>());
    }
}

} // namespace

// Each destination pixel's taps become pairs of neighbouring source pixels
// (read together), the lone tap paired with a neighbour of weight 0.
void SmoothResampler::StartWide(bool columnsFirst)
{
    const int size = mSource->GetWidth();
    std::vector<ResampleTap>& joined = mJoined;
    mPairsX = (MostJoinedTaps(mFirstX, mTapsX, joined) + 1) / 2;
    mPairOffset.assign(size_t(mPadded) * size_t(mPairsX), 0);
    mPairWeights.assign(size_t(mPadded) * size_t(mPairsX) * 8, 0);
    for (int x = 0; x < mWidth; ++x)
    {
        const int first = mFirstX[size_t(x)];
        const int n = JoinTaps(mTapsX.data() + first, mFirstX[size_t(x) + 1] - first, joined.data());
        for (int k = 0; k < n; k += 2)
        {
            int offset = joined[size_t(k)].index;
            int left = joined[size_t(k)].weight;
            int right = 0;
            if (k + 1 < n)
            {
                if (joined[size_t(k) + 1].index != offset + 1)
                {
                    return; // not neighbours: the one-pixel steps take it
                }
                right = joined[size_t(k) + 1].weight;
            }
            else if (offset + 1 >= size)
            {
                offset -= 1;
                right = left;
                left = 0;
            }
            const size_t pair = size_t(x) * size_t(mPairsX) + size_t(k / 2);
            mPairOffset[pair] = offset;
            for (int lane = 0; lane < 4; ++lane)
            {
                mPairWeights[pair * 8 + size_t(lane)] = uint16_t(left);
                mPairWeights[pair * 8 + 4 + size_t(lane)] = uint16_t(right);
            }
        }
    }
    mWide = true;
    if (columnsFirst)
    {
        StartColumnsFirst();
        return;
    }
    // Every column, padding too, is written before it is read.
    mWideSums.resize(size_t(mSlots) * size_t(mPadded) * 4);
    if (mWidest)
    {
        // The eight-wide step reads four pixels' pairs at once: per group of
        // four and pair, the weights of pixels 0 | 2, then 1 | 3.
        mPairWeights8.resize(mPairWeights.size() * 2);
        for (int group = 0; group < mPadded / 4; ++group)
        {
            for (int k = 0; k < mPairsX; ++k)
            {
                for (int j = 0; j < 4; ++j)
                {
                    const int x = group * 4 + (j % 2) * 1 + (j / 2) * 2;
                    const size_t from = (size_t(x) * size_t(mPairsX) + size_t(k)) * 8;
                    const size_t to =
                        ((size_t(group) * size_t(mPairsX) + size_t(k)) * 2 + size_t(j % 2)) * 16 +
                        size_t(j / 2) * 8;
                    std::copy(mPairWeights.begin() + ptrdiff_t(from),
                              mPairWeights.begin() + ptrdiff_t(from + 8),
                              mPairWeights8.begin() + ptrdiff_t(to));
                }
            }
        }
    }
}

// The columns-first steps resample two destination pixels at once, x and
// x + 2 of each block of four, a pair of each side by side: per such two
// pixels and pair, offsets into a row of column sums (four lanes a column)
// and both pairs' weights for multiply-adding (unless four-column windows
// serve every pixel). Padding reads the first column summed at weight 0.
void SmoothResampler::StartColumnsFirst()
{
    const int pairs = mPairsX;
    int low = mSource->GetWidth();
    int high = 0;
    for (int x = 0; x < mWidth; ++x)
    {
        for (int k = 0; k < pairs; ++k)
        {
            const int offset = mPairOffset[size_t(x) * size_t(pairs) + size_t(k)];
            low = offset < low ? offset : low;
            high = offset + 2 > high ? offset + 2 : high;
        }
    }
    mColumnLow = low;
    mColumnHigh = high;
    mColumnsFirst = true;
    // Every column a pair reads is summed before it is read.
    mColumnSumsWide.resize(size_t(mSource->GetWidth()) * 4 + 8);
    StartWindows();
    if (mWindows)
    {
        return;
    }
    mSideOffset.assign(size_t(mPadded) * size_t(pairs), low * 4);
    mSideWeights.assign(size_t(mPadded) * size_t(pairs) * 4, 0);
    for (int x = 0; x < mWidth; ++x)
    {
        // x's place among the two pixels read together, and which of them.
        const size_t two = size_t(x / 4) * 2 + size_t(x % 2);
        const size_t side = size_t(x / 2) % 2;
        for (int k = 0; k < pairs; ++k)
        {
            const size_t pair = size_t(x) * size_t(pairs) + size_t(k);
            const size_t entry = two * size_t(pairs) + size_t(k);
            mSideOffset[entry * 2 + side] = mPairOffset[pair] * 4;
            const uint32_t weights = uint32_t(mPairWeights[pair * 8]) | uint32_t(mPairWeights[pair * 8 + 4])
                                                                            << 16;
            std::fill_n(mSideWeights.begin() + ptrdiff_t(entry * 8 + side * 4), 4, weights);
        }
    }
}

// Where every destination pixel reads at most four neighbouring columns
// (shrinking by up to about three), it reads them with one load: per pixel
// the first column's offset and the four weights, two per 128-bit lane, in
// the order of StartColumnsFirst's entries. The columns read are summed.
void SmoothResampler::StartWindows()
{
    mWindows = false;
    const int size = mSource->GetWidth();
    const int pairs = mPairsX;
    if (pairs != 2 || size < 4)
    {
        return;
    }
    mWindowOffset.assign(size_t(mPadded), 0);
    mWindowWeights.assign(size_t(mPadded) * 8, 0);
    int low = mColumnLow;
    int high = mColumnHigh;
    for (int x = 0; x < mPadded; ++x)
    {
        int weights[4] = {0, 0, 0, 0};
        // Padding reads four columns summed anyway, at weight 0.
        int start = mColumnLow > size - 4 ? size - 4 : mColumnLow;
        if (x < mWidth)
        {
            int columns[4];
            int taps = 0;
            for (int k = 0; k < pairs; ++k)
            {
                const size_t pair = size_t(x) * size_t(pairs) + size_t(k);
                for (int side = 0; side < 2; ++side)
                {
                    const int weight = mPairWeights[pair * 8 + size_t(side) * 4];
                    if (weight > 0)
                    {
                        columns[taps] = mPairOffset[pair] + side;
                        weights[taps++] = weight;
                    }
                }
            }
            start = size;
            int last = 0;
            for (int t = 0; t < taps; ++t)
            {
                start = columns[t] < start ? columns[t] : start;
                last = columns[t] > last ? columns[t] : last;
            }
            if (last - start > 3)
            {
                return;
            }
            start = start > size - 4 ? size - 4 : start;
            int placed[4] = {0, 0, 0, 0};
            for (int t = 0; t < taps; ++t)
            {
                placed[columns[t] - start] += weights[t];
            }
            std::copy(placed, placed + 4, weights);
        }
        const size_t entry = (size_t(x / 4) * 2 + size_t(x % 2)) * 2 + size_t(x / 2) % 2;
        mWindowOffset[entry] = start * 4;
        for (int half = 0; half < 2; ++half)
        {
            const uint32_t both = uint32_t(weights[2 * half]) | uint32_t(weights[2 * half + 1]) << 16;
            std::fill_n(mWindowWeights.begin() + ptrdiff_t(entry * 8 + size_t(half) * 4), 4, both);
        }
        low = start < low ? start : low;
        high = start + 4 > high ? start + 4 : high;
    }
    mColumnLow = low;
    mColumnHigh = high;
    mWindows = true;
}

#if defined(KRV_SMOOTH_AVX2)

namespace
{

// WideSums' pixels four at a time: pixels 0 | 2 and 1 | 3 side by side in
// the lanes, folded into 0, 1 | 2, 3.
template <int Pairs>
[[gnu::target("avx2")]] void WideSumsAvx2(const uint32_t* row, const int* offsets, const uint16_t* weights,
                                          int pairs, int padded, int16_t* sums)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(0x8000));
    const int count = Pairs > 0 ? Pairs : pairs;
    for (int x = 0; x < padded; x += 4)
    {
        __m256i even = zero;
        __m256i odd = zero;
        for (int k = 0; k < count; ++k)
        {
            const int* o = offsets + size_t(x) * size_t(count) + size_t(k);
            auto two = [&](int i)
            { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + o[size_t(i) * size_t(count)])); };
            const __m128i first = _mm_unpacklo_epi64(two(0), two(1));
            const __m128i second = _mm_unpacklo_epi64(two(2), two(3));
            const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
            const uint16_t* w = weights + ((size_t(x / 4) * size_t(count) + size_t(k)) * 2) * 16;
            even = _mm256_add_epi16(
                even, _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w))));
            odd = _mm256_add_epi16(
                odd, _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero),
                                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16))));
        }
        const __m256i both =
            _mm256_add_epi16(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + size_t(x) * 4), _mm256_xor_si256(both, offset));
    }
}

} // namespace

#endif

// Four sums per pixel (blue, green, red, alpha) less 32768, so the 16-bit
// lanes hold them signed: at most 255 x 256, as the weights total 256.
const int16_t* SmoothResampler::WideSums(int sourceRow)
{
    const int slot = sourceRow % mSlots;
    int16_t* sums = mWideSums.data() + size_t(slot) * size_t(mPadded) * 4;
    if (mSlotRow[size_t(slot)] == sourceRow)
    {
        return sums;
    }
    mSlotRow[size_t(slot)] = sourceRow;
    const uint32_t* row = SourceRow(sourceRow);
#if defined(KRV_SMOOTH_AVX2)
    if (mWidest)
    {
        WithPairCount(mPairsX,
                      [&](auto fixedPairs)
                      {
                          WideSumsAvx2<decltype(fixedPairs)::value>(
                              row, mPairOffset.data(), mPairWeights8.data(), mPairsX, mPadded, sums);
                      });
        return sums;
    }
#endif
    const __m128i zero = _mm_setzero_si128();
    const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const int pairs = mPairsX;
    const int* pairOffset = mPairOffset.data();
    const uint16_t* weights = mPairWeights.data();
    // One, two or any number of pairs per pixel: enlarging takes one,
    // shrinking by up to 3 two; the fixed counts unroll.
    auto walk = [&](auto fixedPairs)
    {
        const int count = decltype(fixedPairs)::value > 0 ? decltype(fixedPairs)::value : pairs;
        auto pixelSums = [&](size_t x)
        {
            // Each partial sum stays within 255 x 256: exact in 16-bit lanes.
            __m128i sum = zero;
            for (int k = 0; k < count; ++k)
            {
                const size_t pair = x * size_t(count) + size_t(k);
                const __m128i two = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pairOffset[pair])), zero);
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(two, LoadLanes(weights + pair * 8)));
            }
            return sum;
        };
        for (int x = 0; x < mPadded; x += 2)
        {
            const __m128i a = pixelSums(size_t(x));
            const __m128i b = pixelSums(size_t(x) + 1);
            const __m128i both = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
            StoreLanes(sums + size_t(x) * 4, _mm_xor_si128(both, offset));
        }
    };
    WithPairCount(pairs, walk);
    return sums;
}

// Gathers the source rows of destination row y in pairs with their two
// weights; returns the number of pairs.
int SmoothResampler::PrepareWideRow(int y)
{
    const int first = mFirstY[size_t(y)];
    const int count = mFirstY[size_t(y) + 1] - first;
    mJoined.resize(size_t(count) > mJoined.size() ? size_t(count) : mJoined.size());
    const ResampleTap* taps = mJoined.data();
    const int n = JoinTaps(mTapsY.data() + first, count, mJoined.data());
    // Every row this destination row needs is in the ring at once; a lone
    // tap is paired with itself at weight 0.
    const int pairs = (n + 1) / 2;
    mPairRows.resize(size_t(pairs) * 2);
    mPairRowWeights.resize(size_t(pairs));
    for (int k = 0; k < pairs; ++k)
    {
        const ResampleTap& upper = taps[2 * k];
        const bool single = 2 * k + 1 >= n;
        const ResampleTap& lower = single ? upper : taps[2 * k + 1];
        mPairRows[size_t(k) * 2] = WideSums(upper.index);
        mPairRows[size_t(k) * 2 + 1] = WideSums(lower.index);
        mPairRowWeights[size_t(k)] = uint32_t(upper.weight) | (single ? 0u : uint32_t(lower.weight) << 16);
    }
    return pairs;
}

namespace
{

// Destination pixels x .. x + 3 of a row from its pairs of source rows: two
// pixels per register, a channel in each 16-bit lane.
template <int Pairs>
[[gnu::always_inline]] inline void VerticalBlock(const int16_t* const* rows, const uint32_t* weights,
                                                 int pairs, size_t x, __m128i& low, __m128i& high)
{
    // Sum minus 32768 x 256 (the weights' total), plus half for rounding.
    const __m128i bias = _mm_set1_epi32(0x808000);
    __m128i acc[4] = {bias, bias, bias, bias};
    const int count = Pairs > 0 ? Pairs : pairs;
    for (int k = 0; k < count; ++k)
    {
        const int16_t* upper = rows[2 * k] + x * 4;
        const int16_t* lower = rows[2 * k + 1] + x * 4;
        const __m128i w = _mm_set1_epi32(static_cast<int>(weights[k]));
        for (int half = 0; half < 2; ++half)
        {
            const __m128i a = LoadLanes(upper + size_t(half) * 8);
            const __m128i b = LoadLanes(lower + size_t(half) * 8);
            acc[2 * half] = _mm_add_epi32(acc[2 * half], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
            acc[2 * half + 1] = _mm_add_epi32(acc[2 * half + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
        }
    }
    low = _mm_packs_epi32(_mm_srli_epi32(acc[0], 16), _mm_srli_epi32(acc[1], 16));
    high = _mm_packs_epi32(_mm_srli_epi32(acc[2], 16), _mm_srli_epi32(acc[3], 16));
}

} // namespace

const uint32_t* SmoothResampler::RowWide(int y)
{
#if defined(KRV_SMOOTH_AVX2)
    if (mWidest)
    {
        return RowWidest(y);
    }
#endif
    const int pairs = PrepareWideRow(y);
    for (int x = 0; x < mPadded; x += 4)
    {
        __m128i low;
        __m128i high;
        VerticalBlock<0>(mPairRows.data(), mPairRowWeights.data(), pairs, size_t(x), low, high);
        StoreLanes(mOut.data() + x, _mm_packus_epi16(low, high));
    }
    return mOut.data();
}

// Row y's columns first .. first + count - 1 into d: whole blocks of four
// handed on as 16-bit lanes to lanes(d, low, high), the ends to
// scalar(d, pixels, n).
template <typename Lanes, typename Scalar>
void SmoothResampler::BlendWide(int y, int first, int count, uint32_t* d, Lanes lanes, Scalar scalar)
{
    const int pairs = PrepareWideRow(y);
    const int end = first + count;
    WithPairCount(pairs,
                  [&](auto fixedPairs)
                  {
                      for (int x = first & ~3; x < end; x += 4)
                      {
                          __m128i low;
                          __m128i high;
                          VerticalBlock<decltype(fixedPairs)::value>(mPairRows.data(), mPairRowWeights.data(),
                                                                     pairs, size_t(x), low, high);
                          if (x >= first && x + 4 <= end)
                          {
                              lanes(d + (x - first), low, high);
                              continue;
                          }
                          uint32_t block[4];
                          StoreLanes(block, _mm_packus_epi16(low, high));
                          const int from = x > first ? x : first;
                          const int to = x + 4 < end ? x + 4 : end;
                          scalar(d + (from - first), block + (from - x), to - from);
                      }
                  });
}

#else

void SmoothResampler::StartWide(bool) {}

const int16_t* SmoothResampler::WideSums(int)
{
    return nullptr;
}

const uint32_t* SmoothResampler::RowWide(int y)
{
    return RowScalar(y);
}

#endif

// ---- Blending the resampled rows ----

void SmoothOverRowScalar(uint32_t* d, const uint32_t* s, int count)
{
    for (int x = 0; x < count; ++x)
    {
        const uint32_t p = s[x];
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

#if defined(KRV_BLIT_SPANS_SSE2)

namespace
{

// Two resampled pixels over two opaque ones on 16-bit lanes: each term
// rounded down apart; both stay within 255 x 256.
[[gnu::always_inline]] inline __m128i SmoothOverOpaqueLanes(__m128i dest, __m128i source)
{
    const __m128i f = AlphaLanes(source);
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), f)), 8);
    return _mm_add_epi16(kept, _mm_srli_epi16(_mm_mullo_epi16(source, f), 8));
}

} // namespace

#endif

void SmoothOverRow(uint32_t* d, const uint32_t* s, int count)
{
    int x = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= count; x += 4)
    {
        const __m128i dest = LoadLanes(d + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dest, alphaBits), alphaBits)) != 0xFFFF)
        {
            SmoothOverRowScalar(d + x, s + x, 4);
            continue;
        }
        // Over an opaque pixel the blend keeps alpha 255, and a clear
        // source leaves the pixel as it was.
        const __m128i source = LoadLanes(s + x);
        const __m128i low =
            SmoothOverOpaqueLanes(_mm_unpacklo_epi8(dest, zero), _mm_unpacklo_epi8(source, zero));
        const __m128i high =
            SmoothOverOpaqueLanes(_mm_unpackhi_epi8(dest, zero), _mm_unpackhi_epi8(source, zero));
        StoreLanes(d + x, _mm_or_si128(_mm_packus_epi16(low, high), alphaBits));
    }
#endif
    SmoothOverRowScalar(d + x, s + x, count - x);
}

namespace
{

// A resampled pixel as the blit of the resampled picture sees it: first
// drawn onto a clear picture (channels x 255 / 256), then premultiplied by
// alpha + 1 into the surface channel of the given mask.
template <uint32_t Mask> inline uint32_t SmoothNativeChannel(uint32_t p, int byteShift, uint32_t g)
{
    constexpr int kShift = std::countr_zero(Mask);
    constexpr int kBits = std::popcount(Mask);
    const uint32_t shown = (((p >> byteShift) & 0xFF) * 255) >> 8;
    return (((shown * g) >> 8) >> (8 - kBits)) << kShift;
}

template <uint32_t Mask> inline uint32_t KeptChannel(uint32_t v, uint32_t keep)
{
    return (((v & Mask) * keep) >> 8) & Mask;
}

// The one-pixel blend into a surface row of the given channel masks: clear
// pixels leave it, opaque ones are copied, the rest go over it.
template <typename Pixel, uint32_t Red, uint32_t Green, uint32_t Blue>
void SmoothOverNativeRow(Pixel* d, const uint32_t* s, int count)
{
    for (int x = 0; x < count; ++x)
    {
        const uint32_t p = s[x];
        const uint32_t a = p >> 24;
        if (a == 0)
        {
            continue;
        }
        const uint32_t g = a + 1;
        const uint32_t native = (p & 0xFF000000u) | SmoothNativeChannel<Red>(p, 16, g) |
                                SmoothNativeChannel<Green>(p, 8, g) | SmoothNativeChannel<Blue>(p, 0, g);
        if (a == 255)
        {
            StorePixel(d[x], native);
            continue;
        }
        const uint32_t keep = 256 - a;
        const uint32_t v = d[x];
        StorePixel(d[x], native + KeptChannel<Red>(v, keep) + KeptChannel<Green>(v, keep) +
                             KeptChannel<Blue>(v, keep));
    }
}

} // namespace

void SmoothOverRow888Scalar(uint32_t* d, const uint32_t* s, int count)
{
    SmoothOverNativeRow<uint32_t, 0xFF0000u, 0xFF00u, 0xFFu>(d, s, count);
}

#if defined(KRV_BLIT_SPANS_SSE2)

namespace
{

// Four resampled pixels (straight, and as 16-bit lanes) in the 888
// surface's native form: SmoothNativeChannel on each channel, alpha kept.
[[gnu::always_inline]] inline __m128i NativeQuad888(__m128i straight, __m128i low, __m128i high)
{
    const __m128i full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    auto nativeLanes = [&](__m128i p)
    {
        const __m128i shown = _mm_srli_epi16(_mm_mullo_epi16(p, full), 8);
        return _mm_srli_epi16(_mm_mullo_epi16(shown, _mm_add_epi16(AlphaLanes(p), one)), 8);
    };
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i channels = _mm_packus_epi16(nativeLanes(low), nativeLanes(high));
    return _mm_or_si128(_mm_andnot_si128(alphaBits, channels), _mm_and_si128(straight, alphaBits));
}

} // namespace

#endif

void SmoothOverRow888(uint32_t* d, const uint32_t* s, int count)
{
    int x = 0;
#if defined(KRV_BLIT_SPANS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4)
    {
        const __m128i source = LoadLanes(s + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), zero)) == 0xFFFF)
        {
            continue;
        }
        const __m128i native =
            NativeQuad888(source, _mm_unpacklo_epi8(source, zero), _mm_unpackhi_epi8(source, zero));
        StoreLanes(d + x, NativeOverQuad888(LoadLanes(d + x), native));
    }
#endif
    SmoothOverRow888Scalar(d + x, s + x, count - x);
}

#if defined(KRV_SMOOTH_AVX2)

namespace
{

// VerticalBlock for eight pixels x .. x + 7, and their straight form in
// order. low holds pixels 0, 1 | 2, 3 and high 4, 5 | 6, 7 (lanes | lanes).
template <int Pairs>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
VerticalBlock8(const int16_t* const* rows, const uint32_t* weights, int pairs, size_t x, __m256i& low,
               __m256i& high)
{
    const __m256i bias = _mm256_set1_epi32(0x808000);
    __m256i acc[4] = {bias, bias, bias, bias};
    const int count = Pairs > 0 ? Pairs : pairs;
    for (int k = 0; k < count; ++k)
    {
        const int16_t* upper = rows[2 * k] + x * 4;
        const int16_t* lower = rows[2 * k + 1] + x * 4;
        const __m256i w = _mm256_set1_epi32(static_cast<int>(weights[k]));
        for (int half = 0; half < 2; ++half)
        {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + size_t(half) * 16));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + size_t(half) * 16));
            acc[2 * half] =
                _mm256_add_epi32(acc[2 * half], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
            acc[2 * half + 1] =
                _mm256_add_epi32(acc[2 * half + 1], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
        }
    }
    // acc: 0 | 2, 1 | 3, 4 | 6, 5 | 7.
    low = _mm256_packs_epi32(_mm256_srli_epi32(acc[0], 16), _mm256_srli_epi32(acc[1], 16));
    high = _mm256_packs_epi32(_mm256_srli_epi32(acc[2], 16), _mm256_srli_epi32(acc[3], 16));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

// Each pixel's alpha in all four of its 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AlphaLanes8(__m256i pixels)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xFF), 0xFF);
}

// SmoothNativeChannel on 16-bit lanes, given each pixel's alpha lanes (the
// alpha lanes come out spoilt).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i NativeLanes8(__m256i pixels, __m256i alpha)
{
    const __m256i shown = _mm256_srli_epi16(_mm256_mullo_epi16(pixels, _mm256_set1_epi16(255)), 8);
    const __m256i g = _mm256_add_epi16(alpha, _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_mullo_epi16(shown, g), 8);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SmoothOverOpaqueLanes8(__m256i dest,
                                                                                  __m256i source)
{
    const __m256i f = AlphaLanes8(source);
    const __m256i kept =
        _mm256_srli_epi16(_mm256_mullo_epi16(dest, _mm256_sub_epi16(_mm256_set1_epi16(256), f)), 8);
    return _mm256_add_epi16(kept, _mm256_srli_epi16(_mm256_mullo_epi16(source, f), 8));
}

// Over a memory image: translucent blocks over opaque pixels on 16-bit
// lanes; false leaves the block to the one-pixel blend.
struct OverMemory8
{
    [[gnu::target("avx2"), gnu::always_inline]] static inline bool Mixed(uint32_t* p, __m256i, __m256i low,
                                                                         __m256i high)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const __m256i dest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dest, alphaBits), alphaBits)) != -1)
        {
            return false;
        }
        // Pixels 0, 1 | 2, 3 and 4, 5 | 6, 7, as low and high hold them.
        const __m256i order = _mm256_permute4x64_epi64(dest, 0xD8);
        const __m256i over =
            _mm256_packus_epi16(SmoothOverOpaqueLanes8(_mm256_unpacklo_epi8(order, zero), low),
                                SmoothOverOpaqueLanes8(_mm256_unpackhi_epi8(order, zero), high));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                            _mm256_or_si256(_mm256_permute4x64_epi64(over, 0xD8), alphaBits));
        return true;
    }

    static void Ends(uint32_t* d, const uint32_t* s, int count) { SmoothOverRowScalar(d, s, count); }
};

// Over an 888 surface: NativeOverQuad888 of the native form, eight wide.
struct Over888x8
{
    // Resampled pixels' native form over the surface's, on 16-bit lanes.
    [[gnu::target("avx2"), gnu::always_inline]] static inline __m256i Over(__m256i lanes, __m256i destLanes)
    {
        const __m256i alpha = AlphaLanes8(lanes);
        const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), alpha);
        const __m256i kept = _mm256_srli_epi16(_mm256_mullo_epi16(destLanes, keep), 8);
        return _mm256_add_epi16(NativeLanes8(lanes, alpha), kept);
    }

    [[gnu::target("avx2"), gnu::always_inline]] static inline bool Mixed(uint32_t* p, __m256i straight,
                                                                         __m256i low, __m256i high)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const __m256i dest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // In low and high's order; the native alpha is the straight one.
        // Each channel's sum stays within 255: (65534 - alpha) / 256.
        const __m256i order = _mm256_permute4x64_epi64(dest, 0xD8);
        const __m256i channels =
            _mm256_permute4x64_epi64(_mm256_packus_epi16(Over(low, _mm256_unpacklo_epi8(order, zero)),
                                                         Over(high, _mm256_unpackhi_epi8(order, zero))),
                                     0xD8);
        const __m256i alpha = _mm256_and_si256(straight, alphaBits);
        const __m256i blended = _mm256_or_si256(_mm256_andnot_si256(alphaBits, channels), alpha);
        // Clear pixels leave the destination as it was.
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(p),
            _mm256_or_si256(_mm256_and_si256(clear, dest), _mm256_andnot_si256(clear, blended)));
        return true;
    }

    static void Ends(uint32_t* d, const uint32_t* s, int count) { SmoothOverRow888Scalar(d, s, count); }
};

// VerticalBlock8 over a destination row's pairs of rows of sums.
template <int Pairs> struct RowsFirstBlocks
{
    const int16_t* const* rows;
    const uint32_t* weights;
    int pairs;

    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i operator()(size_t x, __m256i& low,
                                                                          __m256i& high) const
    {
        return VerticalBlock8<Pairs>(rows, weights, pairs, x, low, high);
    }
};

// Four pixels' channels in 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FourLanes(const uint32_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Columns lo .. hi - 1 of count source rows summed at their weights, four
// lanes a column, less 32768: each sum is at most 255 x 256, so 16-bit
// lanes hold it exactly however the products wrap on the way.
// A fixed count of rows (Taps > 0) keeps their rows and weights in
// registers.
template <int Taps>
[[gnu::target("avx2")]] void SumColumnsAvx2(const uint32_t* const* rows, const int16_t* weights, int count,
                                            int lo, int hi, int16_t* sums)
{
    const __m256i less = _mm256_set1_epi16(static_cast<int16_t>(0x8000));
    constexpr int kHeld = Taps > 0 ? Taps : 1;
    const uint32_t* heldRows[kHeld];
    __m256i heldWeights[kHeld];
    for (int t = 0; t < Taps; ++t)
    {
        heldRows[t] = rows[t];
        heldWeights[t] = _mm256_set1_epi16(weights[t]);
    }
    int c = lo;
    for (; c + 8 <= hi; c += 8)
    {
        __m256i a = less;
        __m256i b = less;
        if constexpr (Taps > 0)
        {
            for (int t = 0; t < Taps; ++t)
            {
                a = _mm256_add_epi16(a, _mm256_mullo_epi16(FourLanes(heldRows[t] + c), heldWeights[t]));
                b = _mm256_add_epi16(b, _mm256_mullo_epi16(FourLanes(heldRows[t] + c + 4), heldWeights[t]));
            }
        }
        else
        {
            for (int t = 0; t < count; ++t)
            {
                const __m256i w = _mm256_set1_epi16(weights[t]);
                a = _mm256_add_epi16(a, _mm256_mullo_epi16(FourLanes(rows[t] + c), w));
                b = _mm256_add_epi16(b, _mm256_mullo_epi16(FourLanes(rows[t] + c + 4), w));
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + size_t(c) * 4), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + size_t(c) * 4 + 16), b);
    }
    for (; c < hi; ++c)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            uint32_t sum = 0x8000;
            for (int t = 0; t < count; ++t)
            {
                sum += ((rows[t][c] >> shift) & 0xFF) * uint32_t(uint16_t(weights[t]));
            }
            sums[size_t(c) * 4 + size_t(shift / 8)] = static_cast<int16_t>(uint16_t(sum));
        }
    }
}

// Each 128-bit lane's two columns of sums (four lanes each), their
// channels side by side for multiply-adding.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SideBySide(__m256i columns)
{
    return _mm256_shuffle_epi8(columns,
                               _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8,
                                                9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
}

// Pixels x .. x + 7 from four rounded Two()s (pixels x | x + 2, x + 1 |
// x + 3, x + 4 | x + 6, x + 5 | x + 7), in the order VerticalBlock8 gives.
template <typename Twos>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i EightFromTwos(const Twos& twos, size_t x,
                                                                         __m256i& low, __m256i& high)
{
    const size_t two = x / 2;
    low = _mm256_packs_epi32(twos.Two(two), twos.Two(two + 1));
    high = _mm256_packs_epi32(twos.Two(two + 2), twos.Two(two + 3));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

// Destination pixels x .. x + 7 resampled along a row of column sums, in
// the order VerticalBlock8 gives them.
template <int Pairs> struct ColumnsFirstBlocks
{
    const int16_t* sums;
    const int* offsets;
    const uint32_t* weights;
    int pairs;

    // Two pixels (StartColumnsFirst's entry two), one per 128-bit lane, each
    // rounded into its four lanes: a pair's two columns' channels side by
    // side, multiply-added.
    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Two(size_t two) const
    {
        // Sum minus 32768 x 256 (the weights' total), plus half for rounding.
        const __m256i bias = _mm256_set1_epi32(0x808000);
        const int count = Pairs > 0 ? Pairs : pairs;
        const int* o = offsets + two * size_t(count) * 2;
        const uint32_t* w = weights + two * size_t(count) * 8;
        __m256i acc = bias;
        for (int k = 0; k < count; ++k)
        {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + o[2 * k]));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + o[2 * k + 1]));
            const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
            acc = _mm256_add_epi32(
                acc,
                _mm256_madd_epi16(SideBySide(both),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + size_t(k) * 8))));
        }
        return _mm256_srli_epi32(acc, 16);
    }

    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i operator()(size_t x, __m256i& low,
                                                                          __m256i& high) const
    {
        return EightFromTwos(*this, x, low, high);
    }
};

// ColumnsFirstBlocks for pixels reading four neighbouring columns each,
// loaded at once.
struct WindowBlocks
{
    const int16_t* sums;
    const int* offsets;
    const uint32_t* weights;

    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Pixel(size_t entry) const
    {
        const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + offsets[entry]));
        return _mm256_madd_epi16(SideBySide(columns),
                                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + entry * 8)));
    }

    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Two(size_t two) const
    {
        const __m256i bias = _mm256_set1_epi32(0x808000);
        const __m256i a = Pixel(two * 2);
        const __m256i b = Pixel(two * 2 + 1);
        // a's lanes | b's, added: a low + a high | b high + b low.
        const __m256i sum =
            _mm256_add_epi32(_mm256_blend_epi32(a, b, 0xF0), _mm256_permute2x128_si256(a, b, 0x21));
        return _mm256_srli_epi32(_mm256_add_epi32(sum, bias), 16);
    }

    [[gnu::target("avx2"), gnu::always_inline]] inline __m256i operator()(size_t x, __m256i& low,
                                                                          __m256i& high) const
    {
        return EightFromTwos(*this, x, low, high);
    }
};

// A row's blocks stored as they come.
template <typename Block>
[[gnu::target("avx2")]] void StoreBlocksAvx2(const Block& block, int count, uint32_t* d)
{
    for (int x = 0; x < count; x += 8)
    {
        __m256i low;
        __m256i high;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), block(size_t(x), low, high));
    }
}

// SmoothResampler's blended rows eight pixels at a time. Opaque blocks
// become c x 255 / 256 in both (over a memory image and as the native copy),
// clear ones leave the row.
template <typename Blend, typename Block>
[[gnu::target("avx2")]] void OverRowAvx2(const Block& block, int first, int count, uint32_t* d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const int end = first + count;
    for (int x = first & ~7; x < end; x += 8)
    {
        __m256i low;
        __m256i high;
        const __m256i straight = block(size_t(x), low, high);
        const __m256i alpha = _mm256_and_si256(straight, alphaBits);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
        {
            continue;
        }
        // Blocks reaching past either end go through the one-pixel blend.
        if (x >= first && x + 8 <= end)
        {
            uint32_t* const p = d + (x - first);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1)
            {
                _mm256_storeu_si256(
                    reinterpret_cast<__m256i*>(p),
                    _mm256_or_si256(_mm256_subs_epu8(straight, _mm256_set1_epi8(1)), alphaBits));
                continue;
            }
            if (Blend::Mixed(p, straight, low, high))
            {
                continue;
            }
        }
        uint32_t pixels[8];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), straight);
        const int from = x > first ? x : first;
        const int to = x + 8 < end ? x + 8 : end;
        Blend::Ends(d + (from - first), pixels + (from - x), to - from);
    }
}

} // namespace

#endif

// Sums the source rows of destination row y column by column.
void SmoothResampler::SumColumns(int y)
{
    const int first = mFirstY[size_t(y)];
    const int count = mFirstY[size_t(y) + 1] - first;
    mJoined.resize(size_t(count) > mJoined.size() ? size_t(count) : mJoined.size());
    const int n = JoinTaps(mTapsY.data() + first, count, mJoined.data());
    mTapRows.resize(size_t(n));
    mTapWeights.resize(size_t(n));
    for (int t = 0; t < n; ++t)
    {
        mTapRows[size_t(t)] = mSource->PixelsAt(0, mJoined[size_t(t)].index);
        mTapWeights[size_t(t)] = static_cast<int16_t>(mJoined[size_t(t)].weight);
    }
    const auto sum = n == 2   ? SumColumnsAvx2<2>
                     : n == 3 ? SumColumnsAvx2<3>
                     : n == 4 ? SumColumnsAvx2<4>
                     : n == 5 ? SumColumnsAvx2<5>
                              : SumColumnsAvx2<0>;
    sum(mTapRows.data(), mTapWeights.data(), n, mColumnLow, mColumnHigh, mColumnSumsWide.data());
}

// Calls body with the widest steps' blocks of destination row y.
template <typename Body> void SmoothResampler::WidestBlocks(int y, Body body)
{
    if (mColumnsFirst)
    {
        SumColumns(y);
        if (mWindows)
        {
            body(WindowBlocks{mColumnSumsWide.data(), mWindowOffset.data(), mWindowWeights.data()});
            return;
        }
        WithPairCount(mPairsX,
                      [&](auto fixedPairs)
                      {
                          body(ColumnsFirstBlocks<decltype(fixedPairs)::value>{
                              mColumnSumsWide.data(), mSideOffset.data(), mSideWeights.data(), mPairsX});
                      });
        return;
    }
    const int pairs = PrepareWideRow(y);
    WithPairCount(pairs,
                  [&](auto fixedPairs) {
                      body(RowsFirstBlocks<decltype(fixedPairs)::value>{mPairRows.data(),
                                                                        mPairRowWeights.data(), pairs});
                  });
}

// Destination row y whole, eight pixels at a time.
const uint32_t* SmoothResampler::RowWidest(int y)
{
    WidestBlocks(y, [&](const auto& blocks) { StoreBlocksAvx2(blocks, mPadded, mOut.data()); });
    return mOut.data();
}

void SmoothResampler::OverRow(int y, int first, int count, uint32_t* d)
{
#if defined(KRV_SMOOTH_AVX2)
    if (mWidest)
    {
        WidestBlocks(y, [&](const auto& blocks) { OverRowAvx2<OverMemory8>(blocks, first, count, d); });
        return;
    }
#endif
#if defined(KRV_BLIT_SPANS_SSE2)
    if (mWide)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        BlendWide(
            y, first, count, d,
            [&](uint32_t* p, __m128i low, __m128i high)
            {
                const __m128i straight = _mm_packus_epi16(low, high);
                const int opaque =
                    _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(straight, alphaBits), alphaBits));
                if (opaque == 0xFFFF)
                {
                    // Opaque sources cover whatever lies below with c x 255 / 256.
                    StoreLanes(p, _mm_or_si128(_mm_subs_epu8(straight, _mm_set1_epi8(1)), alphaBits));
                    return;
                }
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(straight, alphaBits), zero)) == 0xFFFF)
                {
                    return;
                }
                const __m128i dest = LoadLanes(p);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dest, alphaBits), alphaBits)) != 0xFFFF)
                {
                    uint32_t block[4];
                    StoreLanes(block, straight);
                    SmoothOverRowScalar(p, block, 4);
                    return;
                }
                const __m128i over =
                    _mm_packus_epi16(SmoothOverOpaqueLanes(_mm_unpacklo_epi8(dest, zero), low),
                                     SmoothOverOpaqueLanes(_mm_unpackhi_epi8(dest, zero), high));
                StoreLanes(p, _mm_or_si128(over, alphaBits));
            },
            SmoothOverRowScalar);
        return;
    }
#endif
    SmoothOverRowScalar(d, Row(y) + first, count);
}

void SmoothResampler::OverRow888(int y, int first, int count, uint32_t* d)
{
#if defined(KRV_SMOOTH_AVX2)
    if (mWidest)
    {
        WidestBlocks(y, [&](const auto& blocks) { OverRowAvx2<Over888x8>(blocks, first, count, d); });
        return;
    }
#endif
#if defined(KRV_BLIT_SPANS_SSE2)
    if (mWide)
    {
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        BlendWide(
            y, first, count, d,
            [&](uint32_t* p, __m128i low, __m128i high)
            {
                const __m128i straight = _mm_packus_epi16(low, high);
                const __m128i alpha = _mm_srli_epi32(straight, 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF)
                {
                    // Opaque: the native pixel is c x 255 / 256, copied.
                    StoreLanes(p, _mm_or_si128(_mm_subs_epu8(straight, _mm_set1_epi8(1)), alphaBits));
                }
                else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF)
                {
                    StoreLanes(p, NativeOverQuad888(LoadLanes(p), NativeQuad888(straight, low, high)));
                }
            },
            SmoothOverRow888Scalar);
        return;
    }
#endif
    SmoothOverRow888Scalar(d, Row(y) + first, count);
}

void SmoothOverRow565(uint16_t* d, const uint32_t* s, int count)
{
    SmoothOverNativeRow<uint16_t, 0xF800u, 0x07E0u, 0x001Fu>(d, s, count);
}

} // namespace Tern
