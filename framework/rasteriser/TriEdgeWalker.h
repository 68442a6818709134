#pragma once

#include <cstdint>
#include <utility>

#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/TriClip.h"

namespace Tern
{

__extension__ typedef __int128 TriInt128;

// The values a member may interpolate, in FixedTriVertex order. A member walks
// with a mask of the ones it uses.
enum TriInterpolant
{
    TriInterpolant_Alpha,
    TriInterpolant_Red,
    TriInterpolant_Green,
    TriInterpolant_Blue,
    TriInterpolant_U,
    TriInterpolant_V,
    TriInterpolant_Count
};

inline constexpr unsigned kTriChannelMask = 0x0F;
inline constexpr unsigned kTriTexelMask = 0x30;

inline constexpr int32_t FixedTriVertex::*kTriInterpolantFields[TriInterpolant_Count] = {
    &FixedTriVertex::alpha, &FixedTriVertex::red, &FixedTriVertex::green,
    &FixedTriVertex::blue,  &FixedTriVertex::u,   &FixedTriVertex::v};

inline constexpr int64_t kTriOne48 = int64_t(1) << 48;

// The 16.16 step (dq / dy) as the high word of reciprocal * delta. Slivers and
// near-flat edges make steps that no 32-bit value holds; they saturate, and
// the clip bounds keep whatever they produce inside the box.
inline int32_t TriStep(int64_t reciprocal, int64_t delta)
{
    const TriInt128 step = (TriInt128(reciprocal) * delta) >> 32;
    if (step > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (step < INT32_MIN)
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(step);
}

// (step * distance) >> 16 without overflow for any 32-bit inputs.
inline int64_t TriAdvance(int64_t step, int64_t distance)
{
    return static_cast<int64_t>((TriInt128(step) * distance) >> 16);
}

// Walks the rows of a triangle, top-left rule with pixel centres at integer
// coordinates, and hands each non-empty span to span.Row(y, x, count, q, dq)
// with the interpolants at its first pixel (q, wrapping words) and their steps
// per pixel (dq). Spans are clamped to the clip.
template <unsigned Mask, class Span>
inline void WalkTriangle(const FixedTriVertex* vertices, const TriClip& clip, Span& span)
{
    const FixedTriVertex* top = &vertices[0];
    const FixedTriVertex* mid = &vertices[1];
    const FixedTriVertex* bottom = &vertices[2];
    if (top->y > mid->y)
    {
        std::swap(top, mid);
    }
    if (mid->y > bottom->y)
    {
        std::swap(mid, bottom);
    }
    if (top->y > mid->y)
    {
        std::swap(top, mid);
    }

    const int64_t yTop = (int64_t(top->y) + 0xFFFF) >> 16;
    const int64_t yMid = (int64_t(mid->y) + 0xFFFF) >> 16;
    const int64_t yBottom = (int64_t(bottom->y) + 0xFFFF) >> 16;
    if (yTop == yBottom)
    {
        return;
    }

    const int64_t longReciprocal = kTriOne48 / (int64_t(bottom->y) - top->y);
    const int32_t longStepX = TriStep(longReciprocal, int64_t(bottom->x) - top->x);
    const int64_t midDy = int64_t(mid->y) - top->y;
    const int64_t xLongAtMid = top->x + TriAdvance(longStepX, midDy);
    const int64_t midWidth = int64_t(mid->x) - xLongAtMid;
    if (midWidth == 0)
    {
        return;
    }
    const int64_t widthReciprocal = kTriOne48 / midWidth;
    const int64_t pre = yTop * 65536 - top->y;

    int32_t rowStep[TriInterpolant_Count] = {};
    int32_t pixelStep[TriInterpolant_Count] = {};
    uint32_t qLong[TriInterpolant_Count] = {};
    for (int k = 0; k < TriInterpolant_Count; ++k)
    {
        if (Mask & (1u << k))
        {
            const int32_t FixedTriVertex::*field = kTriInterpolantFields[k];
            const int64_t topQ = top->*field;
            rowStep[k] = TriStep(longReciprocal, int64_t(bottom->*field) - topQ);
            const int64_t qLongAtMid = topQ + TriAdvance(rowStep[k], midDy);
            pixelStep[k] = TriStep(widthReciprocal, int64_t(mid->*field) - qLongAtMid);
            qLong[k] = static_cast<uint32_t>(topQ + TriAdvance(rowStep[k], pre));
        }
    }
    int64_t xLong = top->x + TriAdvance(longStepX, pre);
    const bool longOnLeft = xLongAtMid < mid->x;

    // Inlined, so the walk's running values stay in registers: out of line they
    // would be reloaded after every pixel store that might alias them.
    auto walkRows = [&](int64_t yFrom, int64_t yTo, int64_t xShort, int32_t shortStep)
        __attribute__((always_inline))
    {
        const int64_t yStop = yTo < clip.bottom ? yTo : int64_t(clip.bottom);
        int64_t y = yFrom;
        if (y < clip.top)
        {
            // Rows above the clip: step over them in one go (the same wrapping
            // sums as row by row).
            const int64_t skip = (clip.top < yStop ? int64_t(clip.top) : yStop) - y;
            if (skip > 0)
            {
                xLong += longStepX * skip;
                xShort += shortStep * skip;
                for (int k = 0; k < TriInterpolant_Count; ++k)
                {
                    if (Mask & (1u << k))
                    {
                        qLong[k] += static_cast<uint32_t>(rowStep[k]) * static_cast<uint32_t>(skip);
                    }
                }
                y += skip;
            }
        }
        for (; y < yStop; ++y)
        {
            const int64_t left = longOnLeft ? xLong : xShort;
            const int64_t right = longOnLeft ? xShort : xLong;
            int64_t xFirst = (left + 0xFFFF) >> 16;
            int64_t xEnd = (right + 0xFFFF) >> 16;
            if (xFirst < clip.left)
            {
                xFirst = clip.left;
            }
            if (xEnd > clip.right)
            {
                xEnd = clip.right;
            }
            if (xEnd > xFirst)
            {
                uint32_t q[TriInterpolant_Count] = {};
                const int64_t offset = xFirst * 65536 - xLong;
                for (int k = 0; k < TriInterpolant_Count; ++k)
                {
                    if (Mask & (1u << k))
                    {
                        q[k] = qLong[k] + static_cast<uint32_t>((TriInt128(pixelStep[k]) * offset) >> 16);
                    }
                }
                span.Row(static_cast<int32_t>(y), static_cast<int32_t>(xFirst),
                         static_cast<int32_t>(xEnd - xFirst), q, pixelStep);
            }
            xLong += longStepX;
            xShort += shortStep;
            for (int k = 0; k < TriInterpolant_Count; ++k)
            {
                if (Mask & (1u << k))
                {
                    qLong[k] += static_cast<uint32_t>(rowStep[k]);
                }
            }
        }
    };

    if (yMid != yTop)
    {
        const int32_t step = TriStep(kTriOne48 / midDy, int64_t(mid->x) - top->x);
        walkRows(yTop, yMid, top->x + TriAdvance(step, pre), step);
    }
    if (yBottom != yMid)
    {
        const int64_t dy = int64_t(bottom->y) - mid->y;
        const int32_t step = TriStep(kTriOne48 / dy, int64_t(bottom->x) - mid->x);
        walkRows(yMid, yBottom, mid->x + TriAdvance(step, yMid * 65536 - mid->y), step);
    }
}

} // namespace Tern
