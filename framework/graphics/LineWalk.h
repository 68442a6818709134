#pragma once
// The walker of slanted lines shared by memory images and surface writers.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "framework/graphics/PixelOps.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

// How a walker reads a line's end points. Memory images and surface writers
// have always drawn slightly different pixels for the same line; each keeps
// its own rules, named here.
struct LineWalkRules
{
    // Whether the axis is picked by the deltas truncated to whole pixels
    // (x-major only when |dx| > |dy|) or by the exact deltas (y-major when
    // |dy| >= |dx|). Both give ties to y.
    bool axisByTruncatedDeltas;
    // Whether the starting error is weighted by twice the exact minor length
    // or by its truncation.
    bool errorByExactMinor;
    // Whether the second pixel's major coordinate follows the truncated
    // start (trunc(start) + 1) or the start moved one on (trunc(start + 1)).
    bool stepFromTruncatedStart;
};

constexpr LineWalkRules kMemoryLineRules = {
    .axisByTruncatedDeltas = true, .errorByExactMinor = true, .stepFromTruncatedStart = true};
constexpr LineWalkRules kSurfaceLineRules = {
    .axisByTruncatedDeltas = false, .errorByExactMinor = false, .stepFromTruncatedStart = false};

// Longer slanted lines are not walked: no caller draws them, and a bad
// coordinate must not stall the frame.
constexpr double kLongestLine = 67108864.0;

// The pixels from first to last, cut to what a Rect holds; last is never
// below first by more than the int range.
inline int RunFrom(int64_t first, int64_t last)
{
    const int64_t length = last - first + 1;
    return static_cast<int>(length < INT32_MAX ? length : INT32_MAX);
}

// A horizontal or vertical line as the one-pixel-wide rectangle it fills
// between its truncated ends; false for a slanted line.
inline bool StraightLineRect(double x1, double y1, double x2, double y2, Rect& rect)
{
    if (y1 == y2)
    {
        const int64_t left = TruncToInt(x1 < x2 ? x1 : x2);
        const int64_t right = TruncToInt(x1 < x2 ? x2 : x1);
        rect = Rect(static_cast<int>(left), TruncToInt(y1), RunFrom(left, right), 1);
        return true;
    }
    if (x1 == x2)
    {
        const int64_t top = TruncToInt(y1 < y2 ? y1 : y2);
        const int64_t bottom = TruncToInt(y1 < y2 ? y2 : y1);
        rect = Rect(TruncToInt(x1), static_cast<int>(top), 1, RunFrom(top, bottom));
        return true;
    }
    return false;
}

// Walks a slanted line one pixel per step along its major axis, from the end
// with the smaller major coordinate, handing each pixel to plot(x, y).
// Steps whose major coordinate reaches its limit (limitX or limitY) are not
// taken: nothing there can be drawn.
template <LineWalkRules Rules, typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, int64_t limitX, int64_t limitY, Plot plot)
{
    bool yMajor;
    if constexpr (Rules.axisByTruncatedDeltas)
    {
        yMajor = !(std::llabs(TruncToInt64(x2 - x1)) > std::llabs(TruncToInt64(y2 - y1)));
    }
    else
    {
        yMajor = std::fabs(y2 - y1) >= std::fabs(x2 - x1);
    }
    double startMajor = yMajor ? y1 : x1;
    double startMinor = yMajor ? x1 : y1;
    double endMajor = yMajor ? y2 : x2;
    double endMinor = yMajor ? x2 : y2;
    if (endMajor < startMajor)
    {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const double major = endMajor - startMajor;
    const double minor = std::fabs(endMinor - startMinor);
    // NaN fails here too.
    if (!(major <= kLongestLine) || !(minor <= kLongestLine))
    {
        return;
    }

    const int64_t minorStep = endMinor > startMinor ? 1 : -1;
    const int64_t firstMinor = TruncToInt64(startMinor);
    const int64_t lastMinor = TruncToInt64(endMinor);
    const int64_t minorLow = firstMinor < lastMinor ? firstMinor : lastMinor;
    const int64_t minorHigh = firstMinor < lastMinor ? lastMinor : firstMinor;
    const int64_t straight = TruncToInt64(2.0 * minor);
    const double fraction = startMinor - static_cast<double>(firstMinor);
    const double slope = Rules.errorByExactMinor ? 2.0 * minor : static_cast<double>(straight);
    int64_t error = TruncToInt64(fraction * slope + static_cast<double>(TruncToInt64(2.0 * minor - major)));
    const int64_t diagonal = TruncToInt64(2.0 * (minor - major));

    const int64_t majorLimit = yMajor ? limitY : limitX;
    int64_t lastMajor = TruncToInt64(endMajor);
    if (lastMajor > majorLimit - 1)
    {
        lastMajor = majorLimit - 1;
    }
    const int64_t firstMajor = TruncToInt64(startMajor);
    const int64_t secondMajor =
        Rules.stepFromTruncatedStart ? firstMajor + 1 : TruncToInt64(startMajor + 1.0);
    int64_t position = firstMinor;
    plot(yMajor ? position : firstMajor, yMajor ? firstMajor : position);
    for (int64_t k = secondMajor; k <= lastMajor; ++k)
    {
        if (error < 1)
        {
            error += straight;
        }
        else
        {
            position += minorStep;
            error += diagonal;
            if (position < minorLow || position > minorHigh)
            {
                break;
            }
        }
        plot(yMajor ? position : k, yMajor ? k : position);
    }
}

// Changes every pixel of the line that lies inside the destination: nothing
// upstream clips slanted lines. The destination gives its bounds and its rows
// of Pixel, a locked surface or the bits of a memory image alike. True when
// any pixel was inside.
template <LineWalkRules Rules, typename Pixel, typename Destination, typename Change>
bool ChangeLinePixels(const Destination& dest, double x1, double y1, double x2, double y2, Change change)
{
    const Rect bounds = dest.GetBounds();
    bool wrote = false;
    WalkLine<Rules>(x1, y1, x2, y2, bounds.mWidth, bounds.mHeight,
                    [&](int64_t x, int64_t y)
                    {
                        if (x < 0 || y < 0 || x >= bounds.mWidth || y >= bounds.mHeight)
                        {
                            return;
                        }
                        Pixel& pixel = dest.template Row<Pixel>(static_cast<int>(y))[x];
                        StorePixel(pixel, change(uint32_t(pixel)));
                        wrote = true;
                    });
    return wrote;
}

} // namespace Tern
