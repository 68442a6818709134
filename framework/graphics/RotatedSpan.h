#pragma once
// The cut of one destination row of a rotated blit to the columns whose
// bilinear neighbourhood lies inside the source rectangle, shared by memory
// images and surface writers.

#include <cstdint>

namespace Tern
{

// How a row's ends are found. Exact: every column whose 2 x 2 neighbourhood
// fits is drawn (memory images). Estimated: the ends come from 16.16
// divisions that leave out partly covered edge columns, then are checked
// exactly (surface writers). The two have always drawn different edges.
enum class RotatedSpanEnds
{
    Exact,
    Estimated,
};

// u and v are the 16.16 source position at column 0 and move by (du, dv) per
// column; first and last come in as the columns that may be drawn and leave
// as those that are. w and h are the source rectangle's size. False when the
// row draws nothing.
bool CutRotatedSpan(RotatedSpanEnds ends, int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h,
                    int64_t& first, int64_t& last);

} // namespace Tern
