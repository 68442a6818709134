#pragma once
// Walks over the pixels of a destination with rows: a locked surface (16- or
// 32-bit pixels) or the 8888 bits of a memory image. The writers of both
// give their own pixel arithmetic; the walks are the same.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/PixelOps.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

// Changes every pixel of area, which the caller has cut to the destination.
template <typename Pixel, typename Destination, typename Change>
void ChangeRectPixels(const Destination& dest, const Rect& area, const Change& change)
{
    // Locals: a store through a row could otherwise change area's fields as
    // far as the compiler knows, which keeps the loop from being vectorised.
    const int left = area.mX;
    const int width = area.mWidth;
    const int end = area.mY + area.mHeight;
    for (int y = area.mY; y < end; ++y)
    {
        Pixel* const row = dest.template Row<Pixel>(y) + left;
        for (int x = 0; x < width; ++x)
        {
            StorePixel(row[x], change(uint32_t(row[x])));
        }
    }
}

// The run at entry index of a run table: its length, cut to what is left of
// the row. A zero entry counts as one pixel, so a damaged table cannot stall
// the walk.
inline int RunAt(const uint8_t* runs, size_t index, int left)
{
    const int run = runs[index];
    return run < 1 ? 1 : (run > left ? left : run);
}

// Calls visit(i, run) for the runs of one row, whose table entries start at
// runs[base], from pixel 0 up to width.
template <typename Visit> void ForEachRun(const uint8_t* runs, size_t base, int width, const Visit& visit)
{
    int i = 0;
    while (i < width)
    {
        const int run = RunAt(runs, base + size_t(i), width - i);
        visit(i, run);
        i += run;
    }
}

// ForEachRun, but a run for which joins(i) holds is handed on together with
// the runs right after it for which joins holds too: visit(i, length).
template <typename Joins, typename Visit>
void ForEachJoinedRun(const uint8_t* runs, size_t base, int width, const Joins& joins, const Visit& visit)
{
    int i = 0;
    while (i < width)
    {
        int end = i + RunAt(runs, base + size_t(i), width - i);
        if (joins(i))
        {
            while (end < width && joins(end))
            {
                end += RunAt(runs, base + size_t(end), width - end);
            }
        }
        visit(i, end - i);
        i = end;
    }
}

} // namespace Tern
