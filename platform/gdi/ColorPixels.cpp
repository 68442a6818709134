/*
 * Resamples four-channel pixels by area and converts them from premultiplied to straight alpha,
 * using integer arithmetic throughout. Scale works in two passes: ScaleColumns changes the width
 * and leaves weighted 64-bit sums, then the row pass weighs those sums again and divides once at
 * the end. Straighten is a separate step for the scaled bytes and runs Unpremultiply on each
 * pixel.
 */
#include "platform/gdi/ColorPixels.h"

#include <algorithm>

namespace Platform
{

static const int CHANNELS = 4;

// Source pixel i spans [i*to, (i+1)*to) and target pixel j spans
// [j*from, (j+1)*from): integer overlaps, so every target pixel weighs
// exactly `from` in total and the result does not depend on float rounding.
struct Span
{
    int first;
    int last;
};

// First and last source pixel touching target j, both inclusive. Going from 3 pixels to 2, target
// 0 covers sources 0 to 1 and target 1 covers 1 to 2. The -1 keeps out a source that merely
// touches the end, and holds the last index below `from`.
static Span SourceSpan(int j, int from, int to)
{
    return {int(int64_t(j) * from / to), int((int64_t(j + 1) * from - 1) / to)};
}

// Positive for every i inside SourceSpan's range. Going from 3 to 2, target 0 takes weight 2 from
// source 0 and 1 from source 1, together 3.
static int64_t Overlap(int i, int j, int from, int to)
{
    const int64_t begin = std::max(int64_t(i) * to, int64_t(j) * from);
    const int64_t end = std::min(int64_t(i + 1) * to, int64_t(j + 1) * from);
    return end - begin;
}

// Rows stay, columns go from `width` to `toWidth`; sums keep the weights.
static std::vector<uint64_t> ScaleColumns(const std::vector<uint8_t>& bgra, int width, int height,
                                          int toWidth)
{
    std::vector<uint64_t> sums(size_t(toWidth) * height * CHANNELS, 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = bgra.data() + size_t(y) * width * CHANNELS;
        uint64_t* out = sums.data() + size_t(y) * toWidth * CHANNELS;
        for (int j = 0; j < toWidth; ++j)
        {
            const Span span = SourceSpan(j, width, toWidth);
            for (int i = span.first; i <= span.last; ++i)
            {
                const uint64_t weight = uint64_t(Overlap(i, j, width, toWidth));
                for (int c = 0; c < CHANNELS; ++c)
                {
                    out[j * CHANNELS + c] += weight * row[i * CHANNELS + c];
                }
            }
        }
    }
    return sums;
}

std::vector<uint8_t> ColorPixels::Scale(const std::vector<uint8_t>& bgra, int width, int height, int toWidth,
                                        int toHeight)
{
    const std::vector<uint64_t> columns = ScaleColumns(bgra, width, height, toWidth);
    // Column weights add up to width and row weights to height, so each finished sum carries
    // exactly this weight.
    const uint64_t total = uint64_t(width) * uint64_t(height);
    const size_t rowLength = size_t(toWidth) * CHANNELS;
    std::vector<uint8_t> out(rowLength * toHeight, 0);
    std::vector<uint64_t> sum(rowLength);
    for (int j = 0; j < toHeight; ++j)
    {
        std::fill(sum.begin(), sum.end(), 0);
        const Span span = SourceSpan(j, height, toHeight);
        for (int i = span.first; i <= span.last; ++i)
        {
            const uint64_t weight = uint64_t(Overlap(i, j, height, toHeight));
            const uint64_t* row = columns.data() + size_t(i) * rowLength;
            for (size_t k = 0; k < rowLength; ++k)
            {
                sum[k] += weight * row[k];
            }
        }
        for (size_t k = 0; k < rowLength; ++k)
        {
            // Adding half the divisor rounds to nearest. Values 0 and 90 with weights 2 and 1 sum
            // to 90, and (90 + 1) / 3 gives 30.
            out[size_t(j) * rowLength + k] = uint8_t((sum[k] + total / 2) / total);
        }
    }
    return out;
}

uint32_t ColorPixels::Unpremultiply(uint32_t premultiplied)
{
    const uint32_t alpha = premultiplied >> 24;
    if (alpha == 0)
    {
        return 0;
    }
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t channel = (premultiplied >> shift) & 0xFF;
        // With alpha 128 a channel of 64 becomes (64 * 255 + 64) / 128 = 128.
        const uint32_t straight = std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha);
        result |= straight << shift;
    }
    return result;
}

std::vector<uint32_t> ColorPixels::Straighten(const std::vector<uint8_t>& bgra)
{
    std::vector<uint32_t> out(bgra.size() / CHANNELS);
    for (size_t p = 0; p < out.size(); ++p)
    {
        const uint8_t* q = bgra.data() + p * CHANNELS;
        // Built by shifts from the byte order B, G, R, A, so the result does not depend on the
        // machine's endianness.
        const uint32_t premultiplied =
            uint32_t(q[3]) << 24 | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        out[p] = Unpremultiply(premultiplied);
    }
    return out;
}

} // namespace Platform
