/*
 * Draws into one row-major array of ARGB words. The plain fills and copies go through Put, which
 * replaces a pixel, while shapes, text and whole pictures go through Blend, which composites over
 * what is there. Paint and Erase walk a shape's bounds clipped to the canvas and turn sample hits
 * into a coverage from 0 to 255. The arithmetic on colours is all integer.
 */
#include "tools/art/PictureCanvas.h"

#include <algorithm>

#include "tools/art/Shader.h"
#include "tools/art/Shape.h"

namespace
{

// Mixes the four bytes separately, multiplying before dividing so the fraction is not lost. From 0
// to 255 in 4 steps, step 1 gives 255 * 1 / 4 = 63 and step 4 gives exactly 255. With steps 0, as
// for a gradient one row high, the result is the first colour and nothing is divided by zero.
uint32_t Interpolate(uint32_t from, uint32_t to, int step, int steps)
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

// Points off the canvas are dropped, which is what lets the fills and Copy run past the edges
// without clipping for themselves.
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
    for (int row = 0; row < height; row++)
    {
        // Dividing by height - 1 makes the last row land exactly on the bottom colour.
        FillRect(x, y + row, width, 1, Interpolate(top, bottom, row, height - 1));
    }
}

void PictureCanvas::FillCircle(int centerX, int centerY, int radius, uint32_t color)
{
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
            // Strictly less, so distance stays below the radius and a radius of 0 draws nothing
            // instead of dividing by zero below.
            if (squared < radius * radius)
            {
                // Integer square root keeps the bytes the same on every machine.
                int distance = 0;
                while ((distance + 1) * (distance + 1) <= squared)
                {
                    distance++;
                }
                // With alpha 200 and radius 10, the offset (3, 4) has distance 5 and gets 200 * 5
                // / 10 = 100. The result replaces the pixel, it is not blended over it.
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

// Works with alphas scaled by 255 * 255, so precision is lost only in the final rounding of each
// byte. Opaque white at coverage 128 over opaque black gives sourceAlpha 32640, destinationAlpha
// 32385 and outAlpha 65025, hence alpha 255 and channels of 128. The largest product, 255 * 65025,
// fits an int. A coverage above 255 would break these ranges.
void PictureCanvas::Blend(int x, int y, uint32_t color, int coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return;
    }
    uint32_t& pixel = mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
    const int sourceAlpha = int(color >> 24) * coverage;                             // 0..255*255
    const int destinationAlpha = int(pixel >> 24) * (255 * 255 - sourceAlpha) / 255; // scaled 255*255
    const int outAlpha = sourceAlpha + destinationAlpha;
    // Both sides are fully transparent: there is no colour to weigh, and the division below needs
    // a nonzero outAlpha.
    if (outAlpha == 0)
    {
        return;
    }
    uint32_t out = uint32_t((outAlpha + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int source = int((color >> shift) & 0xFF);
        const int destination = int((pixel >> shift) & 0xFF);
        // Colours are straight, not premultiplied, so the weighted sum is divided by the resulting
        // alpha. Over a transparent pixel this returns the source colour unchanged.
        const int mixed = (source * sourceAlpha + destination * destinationAlpha + outAlpha / 2) / outAlpha;
        out |= uint32_t(std::min(mixed, 255)) << shift;
    }
    // Stored last, because the loop still reads the old channels through this reference.
    pixel = out;
}

namespace
{

const int kSamples = 4;

// How many of the pixel's 4 x 4 sample points lie in the shape, 0..255.
int Coverage(const Shape& shape, int x, int y)
{
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy)
    {
        for (int sx = 0; sx < kSamples; ++sx)
        {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 within the pixel, never on its border.
            // Eight hits out of 16 give 8 * 255 / 16 = 127, and all 16 give 255.
            inside += shape.Contains(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
        }
    }
    return inside * 255 / (kSamples * kSamples);
}

} // namespace

void PictureCanvas::Paint(const Shape& shape, const Shader& shader)
{
    // Bounds may reach past the canvas or be looser than the shape; the clipping and the coverage
    // test take care of both.
    const ArtBounds bounds = shape.Bounds();
    for (int y = std::max(bounds.top, 0); y < std::min(bounds.bottom, mHeight); ++y)
    {
        for (int x = std::max(bounds.left, 0); x < std::min(bounds.right, mWidth); ++x)
        {
            const int coverage = Coverage(shape, x, y);
            if (coverage > 0)
            {
                Blend(x, y, shader.ColorAt(x + 0.5, y + 0.5), coverage);
            }
        }
    }
}

void PictureCanvas::Paint(const Shape& shape, uint32_t color)
{
    Paint(shape, SolidShader(color));
}

void PictureCanvas::Erase(const Shape& shape)
{
    const ArtBounds bounds = shape.Bounds();
    for (int y = std::max(bounds.top, 0); y < std::min(bounds.bottom, mHeight); ++y)
    {
        for (int x = std::max(bounds.left, 0); x < std::min(bounds.right, mWidth); ++x)
        {
            // The direct index relies on the loop limits being clipped to the canvas.
            uint32_t& pixel = mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
            // Alpha 200 under coverage 127 becomes 200 * 128 / 255 = 100; coverage 0 leaves it as
            // it was.
            const int alpha = int(pixel >> 24) * (255 - Coverage(shape, x, y)) / 255;
            // A pixel with no alpha left becomes plain 0, so no hidden colour stays behind in it.
            pixel = alpha == 0 ? 0 : (uint32_t(alpha) << 24) | (pixel & 0x00FFFFFF);
        }
    }
}

void PictureCanvas::Draw(const PictureCanvas& source, int x, int y)
{
    for (int row = 0; row < source.mHeight; ++row)
    {
        for (int column = 0; column < source.mWidth; ++column)
        {
            Blend(x + column, y + row, source.At(column, row));
        }
    }
}

void PictureCanvas::Copy(const PictureCanvas& source, int sourceX, int sourceY, int width, int height, int x,
                         int y)
{
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const int fromX = sourceX + column;
            const int fromY = sourceY + row;
            // At does not check its arguments, so the source side is tested here and Put guards
            // the target side. Target pixels with no source pixel keep their old value.
            if (fromX >= 0 && fromY >= 0 && fromX < source.mWidth && fromY < source.mHeight)
            {
                Put(x + column, y + row, source.At(fromX, fromY));
            }
        }
    }
}

PictureCanvas PictureCanvas::Crop(int x, int y, int width, int height) const
{
    // Starts transparent, so any part of the rectangle outside this picture stays 0.
    PictureCanvas part(width, height, 0);
    part.Copy(*this, x, y, width, height, 0, 0);
    return part;
}
