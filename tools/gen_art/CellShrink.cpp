/*
 * Scales a picture by area averaging: each result pixel covers a rectangle of the source, and
 * Shrink gathers the source pixels under it in a Sum, each weighted by the share of it that
 * Overlap finds inside.
 */
#include "tools/gen_art/CellShrink.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"

namespace
{

uint32_t Channel(double value)
{
    return uint32_t(std::clamp(std::lround(value), 0L, 255L));
}

// Colour sums weighted by alpha, so clear pixels lend no colour to an edge.
struct Sum
{
    double a = 0, r = 0, g = 0, b = 0;

    void Add(uint32_t pixel, double weight)
    {
        const double alpha = double(pixel >> 24) / 255.0 * weight;
        a += alpha;
        r += double((pixel >> 16) & 0xFF) * alpha;
        g += double((pixel >> 8) & 0xFF) * alpha;
        b += double(pixel & 0xFF) * alpha;
    }

    uint32_t Pixel(double area) const
    {
        // Only clear pixels were gathered, and the colour divisions below would divide by zero.
        if (a <= 0.0)
        {
            return 0;
        }
        // Alpha is averaged over the whole area, colour only over the alpha gathered. Half opaque
        // red and half clear gives alpha 128 and still full red, not a darkened one.
        return Channel(a / area * 255.0) << 24 | Channel(r / a) << 16 | Channel(g / a) << 8 | Channel(b / a);
    }
};

// How much of source pixel `index` lies inside [from, to).
double Overlap(int index, double from, double to)
{
    return std::max(0.0, std::min(to, index + 1.0) - std::max(from, double(index)));
}

} // namespace

PictureCanvas CellShrink::Shrink(const PictureCanvas& source, int width, int height)
{
    PictureCanvas result(width, height, 0);
    const double stepX = double(source.Width()) / width;
    const double stepY = double(source.Height()) / height;
    for (int y = 0; y < height; ++y)
    {
        const double top = y * stepY;
        for (int x = 0; x < width; ++x)
        {
            const double left = x * stepX;
            Sum sum;
            // From 3 pixels to 2, a step is 1.5: the first result takes all of pixel 0 and half of
            // pixel 1. Capping at the source's size keeps a rounded-up end from reading past the
            // last pixel.
            for (int sy = int(top); sy < std::min(source.Height(), int(std::ceil(top + stepY))); ++sy)
            {
                for (int sx = int(left); sx < std::min(source.Width(), int(std::ceil(left + stepX))); ++sx)
                {
                    sum.Add(source.At(sx, sy),
                            Overlap(sx, left, left + stepX) * Overlap(sy, top, top + stepY));
                }
            }
            result.Put(x, y, sum.Pixel(stepX * stepY));
        }
    }
    return result;
}
