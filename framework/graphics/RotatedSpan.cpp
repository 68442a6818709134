#include "framework/graphics/RotatedSpan.h"

namespace Tern
{

namespace
{

// Whether column i samples a 2 x 2 neighbourhood inside the w x h source.
bool SampleFits(int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h, int64_t i)
{
    const int64_t su = u + i * du;
    const int64_t sv = v + i * dv;
    return su >= 0 && su < (w - 1) * 65536 && sv >= 0 && sv < (h - 1) * 65536;
}

// Narrows first and last along one axis by signed 16.16 division: p is the
// position at column 0, dp its step, size the source's extent. Walking
// backwards, the run ends where p falls to backEnd; false when the row
// cannot reach the source along this axis.
bool EstimateAxis(int64_t p, int64_t dp, int64_t size, int64_t backEnd, int64_t& first, int64_t& last)
{
    int64_t start = first;
    int64_t end = last;
    if (dp < 0)
    {
        if ((p >> 16) < 0)
        {
            return false;
        }
        start = (size * 65536 - p - 0x27FFF) / dp;
        end = (backEnd - p) / dp;
    }
    else if (dp > 0)
    {
        if ((p >> 16) >= size - 1)
        {
            return false;
        }
        start = (0x10000 - p) / dp;
        end = (size * 65536 - p - 0x17FFF) / dp;
    }
    else if (p < 0 || p >= (size - 1) * 65536)
    {
        return false;
    }
    first = start > first ? start : first;
    last = end < last ? end : last;
    return true;
}

// The estimated ends: the horizontal run stops half a column short of the
// source's left edge when walking leftwards, the vertical one at its top.
bool EstimateEnds(int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h, int64_t& first,
                  int64_t& last)
{
    return EstimateAxis(u, du, w, 0x7FFF, first, last) && EstimateAxis(v, dv, h, 0, first, last);
}

} // namespace

bool CutRotatedSpan(RotatedSpanEnds ends, int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h,
                    int64_t& first, int64_t& last)
{
    if (ends == RotatedSpanEnds::Estimated && !EstimateEnds(u, v, du, dv, w, h, first, last))
    {
        return false;
    }
    // The samples of one row move in a straight line, so those inside are
    // one run: trimming both ends finds it, and checks the estimates exactly.
    while (first <= last && !SampleFits(u, v, du, dv, w, h, first))
    {
        ++first;
    }
    while (first <= last && !SampleFits(u, v, du, dv, w, h, last))
    {
        --last;
    }
    return first <= last;
}

} // namespace Tern
