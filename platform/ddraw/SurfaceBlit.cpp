/*
 * Copies or fills a rectangle of pixels row by row, with the loops compiled once for each pixel
 * size from 1 to 4 bytes. A copy first turns the clip into two tables, the source column for each
 * destination column and the source row for each destination row, so stretching and mirroring are
 * settled before a pixel moves. The loop then only looks up, tests the key and writes. The
 * destination's depth picks the loop for both surfaces; nothing is kept between calls.
 */
#include "platform/ddraw/SurfaceBlit.h"

#include <cstring>
#include <vector>

namespace Platform
{

namespace
{

// The result is zero-extended, so it compares directly with 32-bit masks. memcpy is used because a
// pixel's address need not be aligned for its type.
template <int Bytes> uint32_t ReadPixel(const uint8_t* p)
{
    if constexpr (Bytes == 1)
    {
        return p[0];
    }
    else if constexpr (Bytes == 2)
    {
        uint16_t value;
        memcpy(&value, p, sizeof(value));
        return value;
    }
    else if constexpr (Bytes == 3)
    {
        // Lowest byte first: 11 22 33 in memory reads as 0x332211, and WritePixel puts it back in
        // the same order.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    else
    {
        uint32_t value;
        memcpy(&value, p, sizeof(value));
        return value;
    }
}

template <int Bytes> void WritePixel(uint8_t* p, uint32_t value)
{
    if constexpr (Bytes == 1)
    {
        p[0] = static_cast<uint8_t>(value);
    }
    else if constexpr (Bytes == 2)
    {
        const uint16_t narrow = static_cast<uint16_t>(value);
        memcpy(p, &narrow, sizeof(narrow));
    }
    else if constexpr (Bytes == 3)
    {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    else
    {
        memcpy(p, &value, sizeof(value));
    }
}

// The source coordinate for each destination coordinate of [from, to):
// nearest pixel, the source span spread evenly over the destination span.
void MapAxis(int destStart, int destEnd, int sourceStart, int sourceEnd, int from, int to, bool mirror,
             std::vector<int>& map)
{
    const int64_t destSize = int64_t(destEnd) - destStart;
    const int64_t sourceSize = int64_t(sourceEnd) - sourceStart;
    // The caller has already turned away empty clips, so this size is above zero.
    map.resize(static_cast<size_t>(to - from));
    for (int d = from; d < to; ++d)
    {
        // Counted from destStart, not from the clip's edge, so a clipped stretch picks the same
        // pixels as a whole one. Two source pixels over four give steps 0, 0, 1, 1; the product is
        // 64-bit so it cannot overflow.
        const int64_t step = ((int64_t(d) - destStart) * sourceSize) / destSize;
        // sourceEnd is exclusive, hence the 1: mirrored, those steps pick source pixels 1, 1, 0,
        // 0.
        const int64_t s = mirror ? sourceEnd - 1 - step : sourceStart + step;
        map[static_cast<size_t>(d - from)] = static_cast<int>(s);
    }
}

template <int Bytes> void BltRows(const BltSurface& dest, const BltSurface& source, const BltRequest& request)
{
    const RECT& clip = request.clip;
    const int width = clip.right - clip.left;
    // With equal sizes and no mirroring the column table rises by one each time, so a clipped row
    // is one contiguous run.
    const bool straight = !request.mirrorLeftRight && !request.mirrorUpDown &&
                          int64_t(request.dest.right) - request.dest.left ==
                              int64_t(request.source.right) - request.source.left &&
                          int64_t(request.dest.bottom) - request.dest.top ==
                              int64_t(request.source.bottom) - request.source.top;

    std::vector<int> columns;
    std::vector<int> rows;
    MapAxis(request.dest.left, request.dest.right, request.source.left, request.source.right, clip.left,
            clip.right, request.mirrorLeftRight, columns);
    MapAxis(request.dest.top, request.dest.bottom, request.source.top, request.source.bottom, clip.top,
            clip.bottom, request.mirrorUpDown, rows);

    // The bounds are masked like the pixels, so stray bits in them do not matter. The range is
    // tested on the masked value as one number, not per channel: 0x0010 to 0x0110 also takes in
    // 0x00FF.
    const uint32_t low = request.keyLow & request.keyMask;
    const uint32_t high = request.keyHigh & request.keyMask;
    for (int y = clip.top; y < clip.bottom; ++y)
    {
        const int sy = rows[static_cast<size_t>(y - clip.top)];
        uint8_t* const out = dest.pixels + static_cast<size_t>(y) * static_cast<size_t>(dest.pitch) +
                             static_cast<size_t>(clip.left) * Bytes;
        const uint8_t* const in = source.pixels + static_cast<size_t>(sy) * static_cast<size_t>(source.pitch);
        if (straight && !request.useKey)
        {
            // columns[0] is the source column under clip.left, which need not be the source's left
            // edge.
            memcpy(out, in + static_cast<size_t>(columns[0]) * Bytes, static_cast<size_t>(width) * Bytes);
            continue;
        }
        for (int x = 0; x < width; ++x)
        {
            const uint32_t value =
                ReadPixel<Bytes>(in + static_cast<size_t>(columns[static_cast<size_t>(x)]) * Bytes);
            if (request.useKey)
            {
                const uint32_t colour = value & request.keyMask;
                if (colour >= low && colour <= high)
                {
                    continue;
                }
            }
            // The whole value is written, including bits outside keyMask.
            WritePixel<Bytes>(out + static_cast<size_t>(x) * Bytes, value);
        }
    }
}

// Only the low bytes of value are stored: 0x12345678 fills a 2-byte surface with 0x5678.
template <int Bytes> void FillRows(const BltSurface& dest, const RECT& area, uint32_t value)
{
    for (int y = area.top; y < area.bottom; ++y)
    {
        uint8_t* out = dest.pixels + static_cast<size_t>(y) * static_cast<size_t>(dest.pitch) +
                       static_cast<size_t>(area.left) * Bytes;
        for (int x = area.left; x < area.right; ++x, out += Bytes)
        {
            WritePixel<Bytes>(out, value);
        }
    }
}

} // namespace

void BltPixels(const BltSurface& dest, const BltSurface& source, const BltRequest& request)
{
    // BltRows relies on this: an empty clip would leave columns[0] without an element, and a
    // reversed one would give the tables a negative size.
    if (request.clip.right <= request.clip.left || request.clip.bottom <= request.clip.top)
    {
        return;
    }
    switch (dest.bytesPerPixel)
    {
    case 1:
        BltRows<1>(dest, source, request);
        break;
    case 2:
        BltRows<2>(dest, source, request);
        break;
    case 3:
        BltRows<3>(dest, source, request);
        break;
    case 4:
        BltRows<4>(dest, source, request);
        break;
    // Another depth writes nothing, and the caller is not told.
    default:
        break;
    }
}

void FillPixels(const BltSurface& dest, const RECT& area, uint32_t value)
{
    if (area.right <= area.left || area.bottom <= area.top)
    {
        return;
    }
    switch (dest.bytesPerPixel)
    {
    case 1:
        FillRows<1>(dest, area, value);
        break;
    case 2:
        FillRows<2>(dest, area, value);
        break;
    case 3:
        FillRows<3>(dest, area, value);
        break;
    case 4:
        FillRows<4>(dest, area, value);
        break;
    default:
        break;
    }
}

} // namespace Platform
