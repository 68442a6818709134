/*
 * Reduces two pictures to one difference value per pixel and derives from these values a verdict,
 * a text report and a picture to look at. ComparePictures and DifferencePicture both run
 * Differences and then ForEachWholeBlock, so for pictures of one size the magenta areas are the
 * ones the verdict counted. ComparisonReport compares no pixels itself: it must be given the
 * Comparison together with the same pictures and threshold that produced it.
 */
#include "tools/imgdiff/PictureCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ImgDiff
{

namespace
{

// The side of the square searched for. The report spells out "4x4" in its own strings, so a change
// here has to be made there too.
const int kBlock = 4;

// Alpha counts like a colour, since the loop takes all four bytes. 0xFF102030 against 0xFF142010
// gives 32, 0, 4 and 0 from the low byte up, so 32.
int ChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = std::max(largest, d);
    }
    return largest;
}

// Each pixel's largest channel difference, over pictures of one size.
std::vector<uint8_t> Differences(const Picture& a, const Picture& b)
{
    // The length comes from a alone, so b must hold at least as many pixels, in rows of the same
    // width, or the indices would pair the wrong pixels.
    std::vector<uint8_t> d(a.mPixels.size());
    for (size_t i = 0; i < d.size(); ++i)
    {
        d[i] = uint8_t(ChannelDifference(a.mPixels[i], b.mPixels[i]));
    }
    return d;
}

// Calls found(x, y) with the top left of every 4 x 4 area whose pixels are
// all beyond the threshold, in reading order: a column's run of beyond
// pixels ending at this row, then the run of columns whose run is tall
// enough.
template <typename Found>
void ForEachWholeBlock(const std::vector<uint8_t>& d, int width, int height, int threshold, Found found)
{
    // One counter per column, carried from row to row; a pixel within the threshold sets its
    // column back to 0.
    std::vector<int> tall(size_t(width), 0);
    for (int y = 0; y < height; ++y)
    {
        // Starts again on each row, so a run cannot wrap from the right edge to the left.
        int wide = 0;
        for (int x = 0; x < width; ++x)
        {
            const bool beyond = d[size_t(y) * size_t(width) + size_t(x)] > threshold;
            tall[size_t(x)] = beyond ? tall[size_t(x)] + 1 : 0;
            // Overlapping areas each count: when a patch 5 wide and 4 high is beyond, its last row
            // takes wide up to 5, and found is called at 4 and again at 5.
            wide = tall[size_t(x)] >= kBlock ? wide + 1 : 0;
            if (wide >= kBlock)
            {
                // This pixel is the bottom right of the area. Both runs are at least kBlock long
                // here, so x and y are at least 3 and the corner is never negative.
                found(x - kBlock + 1, y - kBlock + 1);
            }
        }
    }
}

// Opaque, and the parts are not masked: a value above 255 would spill into the next channel.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The format must take exactly one double. Text beyond 63 characters is cut.
std::string Figure(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

Comparison ComparePictures(const Picture& a, const Picture& b, int threshold)
{
    Comparison c;
    // The pixel count must also match the dimensions, because ForEachWholeBlock indexes by width
    // and height and not by the vector's size.
    c.mSameSize = a.mWidth == b.mWidth && a.mHeight == b.mHeight && a.mPixels.size() == b.mPixels.size() &&
                  a.mPixels.size() == size_t(a.mWidth) * size_t(a.mHeight);
    if (!c.mSameSize)
    {
        // The other fields keep their defaults, so mPassed is false and no figure has been
        // measured.
        return c;
    }
    const std::vector<uint8_t> d = Differences(a, b);
    c.mPixels = d.size();
    for (const uint8_t v : d)
    {
        c.mLargest = std::max(c.mLargest, int(v));
        // Strictly more: at threshold 8 a difference of 8 is within and 9 is beyond.
        c.mBeyond += v > threshold ? 1 : 0;
    }
    ForEachWholeBlock(d, a.mWidth, a.mHeight, threshold,
                      [&c](int x, int y)
                      {
                          // The calls come in reading order, so the first one holds the corner to
                          // keep; later ones only add to the count.
                          if (c.mWholeBlocks++ == 0)
                          {
                              c.mFirstBlockX = x;
                              c.mFirstBlockY = y;
                          }
                      });
    // At most one pixel in a hundred, counted without rounding.
    c.mPassed = c.mBeyond * 100 <= c.mPixels && c.mWholeBlocks == 0;
    return c;
}

std::string ComparisonReport(const Comparison& c, const Picture& a, const Picture& b, int threshold)
{
    if (!c.mSameSize)
    {
        return "sizes: " + std::to_string(a.mWidth) + " x " + std::to_string(a.mHeight) + " against " +
               std::to_string(b.mWidth) + " x " + std::to_string(b.mHeight) +
               "\nFAIL: the pictures differ in size\n";
    }
    // Two empty pictures are of one size and have no pixels to divide by.
    const double share = c.mPixels == 0 ? 0.0 : 100.0 * double(c.mBeyond) / double(c.mPixels);
    std::string report = "pixels: " + std::to_string(c.mPixels) + "\n";
    report += "beyond " + std::to_string(threshold) + ": " + std::to_string(c.mBeyond) + " (" +
              Figure("%.3f", share) + "%, at most 1% passes)\n";
    report += "largest channel difference: " + std::to_string(c.mLargest) + "\n";
    report += "whole 4x4 blocks beyond: " + std::to_string(c.mWholeBlocks);
    if (c.mWholeBlocks > 0)
    {
        report +=
            " (the first at " + std::to_string(c.mFirstBlockX) + "," + std::to_string(c.mFirstBlockY) + ")";
    }
    report += "\n";
    if (c.mPassed)
    {
        return report + "pass\n";
    }
    // Repeats the whole-number test of the verdict instead of using the rounded share. Of 307200
    // pixels, 3073 beyond print as 1.000% and still fail, as 307300 is more than 307200. When both
    // reasons hold, only this one is named.
    if (c.mBeyond * 100 > c.mPixels)
    {
        return report + "FAIL: more than 1% of the pixels differ\n";
    }
    return report + "FAIL: a whole 4x4 block differs\n";
}

Picture DifferencePicture(const Picture& a, const Picture& b, int threshold)
{
    Picture out;
    out.mWidth = a.mWidth;
    out.mHeight = a.mHeight;
    // Red is the starting colour, so the parts of a that b does not cover need no further work.
    out.mPixels.assign(size_t(a.mWidth) * size_t(a.mHeight), Rgb(255, 0, 0));
    const int width = std::min(a.mWidth, b.mWidth);
    const int height = std::min(a.mHeight, b.mHeight);
    if (width <= 0 || height <= 0)
    {
        return out;
    }
    // The overlap as pictures of one size.
    Picture left;
    Picture right;
    left.mWidth = right.mWidth = width;
    left.mHeight = right.mHeight = height;
    // Each source row is found by its own picture's width, but both copies end up with rows of the
    // shared width, which Differences needs to pair pixels by index.
    for (int y = 0; y < height; ++y)
    {
        left.mPixels.insert(left.mPixels.end(), a.mPixels.begin() + ptrdiff_t(y) * a.mWidth,
                            a.mPixels.begin() + ptrdiff_t(y) * a.mWidth + width);
        right.mPixels.insert(right.mPixels.end(), b.mPixels.begin() + ptrdiff_t(y) * b.mWidth,
                             b.mPixels.begin() + ptrdiff_t(y) * b.mWidth + width);
    }
    const std::vector<uint8_t> d = Differences(left, right);
    // Marked in a pass of its own, because an area is only found at its bottom right pixel, after
    // the others in it have been passed.
    std::vector<bool> inBlock(d.size(), false);
    ForEachWholeBlock(d, width, height, threshold,
                      [&](int x, int y)
                      {
                          for (int dy = 0; dy < kBlock; ++dy)
                          {
                              for (int dx = 0; dx < kBlock; ++dx)
                              {
                                  inBlock[size_t(y + dy) * size_t(width) + size_t(x + dx)] = true;
                              }
                          }
                      });
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const uint32_t p = left.mPixels[i];
            uint32_t shown;
            if (d[i] == 0)
            {
                // The weights add up to 256, so a shift by 8 would give the full grey; 10 gives a
                // quarter of it, and white comes out as 63.
                const uint32_t grey =
                    (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 10;
                shown = Rgb(grey, grey, grey);
            }
            else if (d[i] <= threshold)
            {
                // Amplified: a step of 1 already shows.
                const uint32_t v = uint32_t(std::min(255, 96 + d[i] * 159 / std::max(threshold, 1)));
                // At threshold 8 a difference of 1 gives 96 + 19 = 115, and 8 gives the full 255.
                shown = Rgb(v, v, 0);
            }
            else
            {
                shown = inBlock[i] ? Rgb(255, 0, 255) : Rgb(255, 0, 0);
            }
            // The output has rows of a's width, while i counts in rows of the overlap.
            out.mPixels[size_t(y) * size_t(a.mWidth) + size_t(x)] = shown;
        }
    }
    return out;
}

} // namespace ImgDiff
