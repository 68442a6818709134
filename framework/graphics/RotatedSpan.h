#pragma once
// Where the rows of a rotated blit sample their source, and the cut of each
// row to the columns whose bilinear neighbourhood lies inside the source
// rectangle; shared by memory images and surface writers.

#include <cmath>
#include <cstdint>

#include "framework/graphics/PixelOps.h"

namespace Tern
{

// The 16.16 source position of a rotated blit's destination pixels: the
// picture placed at (x, y) turns by angle about (x + centerX, y + centerY).
class RotatedSource
{
public:
    RotatedSource(double angle, double x, double y, double centerX, double centerY)
        : mCos(std::cos(angle)), mSin(std::sin(angle)), mX(x), mY(y), mCenterX(centerX), mCenterY(centerY),
          mStepU(TruncToInt64(mCos * 65536.0)), mStepV(TruncToInt64(mSin * 65536.0))
    {
    }

    // How far the position moves per destination column.
    int64_t GetStepU() const { return mStepU; }
    int64_t GetStepV() const { return mStepV; }

    void PositionOf(int64_t destX, int64_t destY, int64_t& u, int64_t& v) const
    {
        const double dx = double(destX) - mX - mCenterX;
        const double dy = double(destY) - mY - mCenterY;
        u = TruncToInt64((mCenterX + mCos * dx - mSin * dy) * 65536.0);
        v = TruncToInt64((mCenterY + mSin * dx + mCos * dy) * 65536.0);
    }

private:
    const double mCos;
    const double mSin;
    const double mX;
    const double mY;
    const double mCenterX;
    const double mCenterY;
    const int64_t mStepU;
    const int64_t mStepV;
};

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
