#pragma once
// A picture drawn by code: straight ARGB words, top row first. The plain
// fills write pixels as they are; the painting calls blend over what is
// there, with anti-aliased edges.

#include <cstddef>
#include <cstdint>
#include <vector>

class Shape;
class Shader;

class PictureCanvas
{
public:
    PictureCanvas(int width, int height, uint32_t fill);

    void FillRect(int x, int y, int width, int height, uint32_t color);
    // A vertical blend from top to bottom colour.
    void FillGradient(int x, int y, int width, int height, uint32_t top, uint32_t bottom);
    void FillCircle(int centerX, int centerY, int radius, uint32_t color);
    // A diamond: |dx| + |dy| <= radius.
    void FillDiamond(int centerX, int centerY, int radius, uint32_t color);
    // A disc whose alpha falls from the colour's at the centre to 0 at the
    // radius.
    void FillGlow(int centerX, int centerY, int radius, uint32_t color);
    // A border of the given thickness inside the rectangle.
    void FrameRect(int x, int y, int width, int height, int thickness, uint32_t color);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const uint32_t* Pixels() const { return mPixels.data(); }
    uint32_t At(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }

    void Put(int x, int y, uint32_t color);

    // Source over destination at one pixel, the colour's alpha scaled by
    // coverage (0..255).
    void Blend(int x, int y, uint32_t color, int coverage = 255);
    // Each pixel the shape covers blends in the shader's colour at its
    // centre, weighted by the share of 4 x 4 sample points inside.
    void Paint(const Shape& shape, const Shader& shader);
    void Paint(const Shape& shape, uint32_t color);
    // Takes alpha away where the shape covers: cuts holes and soft edges.
    void Erase(const Shape& shape);
    // Another picture blended over this one with its top left at (x, y).
    void Draw(const PictureCanvas& source, int x, int y);
    // Pixels copied as they are, alpha included.
    void Copy(const PictureCanvas& source, int sourceX, int sourceY, int width, int height, int x, int y);
    // The part of the picture in a rectangle, as its own picture.
    PictureCanvas Crop(int x, int y, int width, int height) const;

private:
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;
};
