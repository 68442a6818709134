#pragma once
// Two screenshots of one scene, drawn by two roads, compared the way a
// person would: a pixel counts as different when one of its channels is
// more than the threshold apart. A few scattered pixels may differ (edges
// of rotated or filtered pictures land a step apart), but not more than one
// in a hundred, and never a whole 4 x 4 area: that is something drawn
// wrongly or missing, however small.

#include <cstddef>
#include <string>

#include "tools/imgdiff/PngPicture.h"

namespace ImgDiff
{

// The threshold for 32-bit shots; 16-bit ones lose the low bits of a
// channel, and a difference of up to 16 is rounding.
const int kThreshold32 = 8;
const int kThreshold16 = 16;

struct Comparison
{
    bool mSameSize = false;
    size_t mPixels = 0;
    // Pixels with a channel more than the threshold apart.
    size_t mBeyond = 0;
    // The largest channel difference anywhere.
    int mLargest = 0;
    // 4 x 4 areas (at any position) whose every pixel is beyond, and the
    // top left of the first one in reading order.
    size_t mWholeBlocks = 0;
    int mFirstBlockX = -1;
    int mFirstBlockY = -1;
    bool mPassed = false;
};

Comparison ComparePictures(const Picture& a, const Picture& b, int threshold);

// The figures, one a line, and the verdict with its reason last.
std::string ComparisonReport(const Comparison& comparison, const Picture& a, const Picture& b, int threshold);

// For people to look at, the size of a: a dim grey copy of a where the
// pictures agree; differences within the threshold in yellow, brighter the
// larger; pixels beyond it in red, and those of a whole 4 x 4 area beyond in
// magenta. Pictures of other sizes give the overlap, the rest red.
Picture DifferencePicture(const Picture& a, const Picture& b, int threshold);

} // namespace ImgDiff
