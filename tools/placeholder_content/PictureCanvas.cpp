/*
 * Rasterises filled shapes, gradients and borders into a row-major array of ARGB words. Each shape
 * walks its bounding box and its pixels go through Put, which drops those outside the picture, so
 * shapes may hang over the edges. Pixels are replaced, alpha included, and not blended: later
 * calls cover earlier ones, and a transparent colour cuts a hole.
 */
#include "tools/placeholder_content/PictureCanvas.h"

namespace
{

// Mixes each 8-bit channel on its own, alpha too; step must lie in 0 to steps so that no channel
// spills into its neighbour. From 200 to 100 at step 1 of 3 gives 200 - 33 = 167.
uint32_t Blend(uint32_t from, uint32_t to, int step, int steps)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        const int mixed = steps > 0 ? a + (b - a) * step / steps : a;
        out |= uint32_t(mixed) << shift;
    }
    return out;
}

int Abs(int value)
{
    return value < 0 ? -value : value;
}

} // namespace

PictureCanvas::PictureCanvas(int width, int height, uint32_t fill)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * size_t(height), fill)
{
}

void PictureCanvas::Put(int x, int y, uint32_t color)
{
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
    {
        mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = color;
    }
}

void PictureCanvas::FillRect(int x, int y, int width, int height, uint32_t color)
{
    for (int row = y; row < y + height; row++)
    {
        for (int column = x; column < x + width; column++)
        {
            Put(column, row, color);
        }
    }
}

void PictureCanvas::FillGradient(int x, int y, int width, int height, uint32_t top, uint32_t bottom)
{
    // Dividing by height - 1 makes the last row exactly the bottom colour; a single row gets the
    // top one, as Blend does not divide by 0 steps.
    for (int row = 0; row < height; row++)
    {
        FillRect(x, y + row, width, 1, Blend(top, bottom, row, height - 1));
    }
}

void PictureCanvas::FillCircle(int centerX, int centerY, int radius, uint32_t color)
{
    // Both ends count, so a radius of 8 spans 17 pixels.
    for (int dy = -radius; dy <= radius; dy++)
    {
        for (int dx = -radius; dx <= radius; dx++)
        {
            if (dx * dx + dy * dy <= radius * radius)
            {
                Put(centerX + dx, centerY + dy, color);
            }
        }
    }
}

void PictureCanvas::FillDiamond(int centerX, int centerY, int radius, uint32_t color)
{
    for (int dy = -radius; dy <= radius; dy++)
    {
        for (int dx = -radius; dx <= radius; dx++)
        {
            if (Abs(dx) + Abs(dy) <= radius)
            {
                Put(centerX + dx, centerY + dy, color);
            }
        }
    }
}

void PictureCanvas::FillGlow(int centerX, int centerY, int radius, uint32_t color)
{
    const int alpha = int(color >> 24);
    for (int dy = -radius; dy <= radius; dy++)
    {
        for (int dx = -radius; dx <= radius; dx++)
        {
            const int squared = dx * dx + dy * dy;
            // The strict test leaves a radius of 0 without pixels, so the division by radius below
            // never sees 0.
            if (squared < radius * radius)
            {
                // Integer square root keeps the bytes the same on every machine.
                int distance = 0;
                while ((distance + 1) * (distance + 1) <= squared)
                {
                    distance++;
                }
                // With alpha 255, radius 10 and squared 50, distance is 7 and faded is 255 * 3 /
                // 10 = 76.
                const int faded = alpha * (radius - distance) / radius;
                Put(centerX + dx, centerY + dy, (uint32_t(faded) << 24) | (color & 0x00FFFFFF));
            }
        }
    }
}

void PictureCanvas::FrameRect(int x, int y, int width, int height, int thickness, uint32_t color)
{
    FillRect(x, y, width, thickness, color);
    FillRect(x, y + height - thickness, width, thickness, color);
    FillRect(x, y, thickness, height, color);
    FillRect(x + width - thickness, y, thickness, height, color);
}
