#pragma once
// A picture drawn by code: ARGB words, top row first, with the few shapes the
// placeholder's pictures are made of.

#include <cstddef>
#include <cstdint>
#include <vector>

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

private:
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;
};
