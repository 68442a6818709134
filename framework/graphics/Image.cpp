/*
 * Supplies the fallback behaviour for pictures. Outlines and spans are broken down into FillRect
 * calls, so a subclass that overrides FillRect gets both without more work, while the remaining
 * drawing calls do nothing here. The other job is ownership: each image holds its own copy of the
 * animation info, made on copying and freed on destruction.
 */
#include "framework/graphics/Image.h"

#include "framework/graphics/AnimationInfo.h"

namespace Tern
{

Image::Image() : mWidth(0), mHeight(0), mNumRows(1), mNumCols(1), mAnimInfo(nullptr) {}

Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows), mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo != nullptr ? new AnimationInfo(*other.mAnimInfo) : nullptr)
{
}

Image::~Image()
{
    if (mAnimInfo != nullptr)
    {
        mAnimInfo->Clear();
        delete mAnimInfo;
    }
}

void Image::CopyAttributes(const Image* other)
{
    mNumRows = other->mNumRows;
    mNumCols = other->mNumCols;
    // The copy is made before the old info is deleted, so passing the image itself as other still
    // reads live data.
    AnimationInfo* const copy = other->mAnimInfo != nullptr ? new AnimationInfo(*other->mAnimInfo) : nullptr;
    delete mAnimInfo;
    mAnimInfo = copy;
}

bool Image::FillPolygon(const Point*, int, const Rect&, const Color&, DrawMode, int, int, bool)
{
    // Nothing is drawn, and the result says so.
    return false;
}

void Image::FillRect(const Rect&, const Color&, DrawMode) {}

void Image::DrawRect(const Rect& rect, const Color& color, DrawMode mode)
{
    // With w = 3 and h = 2 at (0, 0), the rows at y = 0 and y = 2 are 4 pixels wide, and the
    // columns at x = 0 and x = 3 cover only y = 1. Leaving the corners to the rows keeps a pixel
    // from being filled twice when w and h are at least 1, which would show with blended colours.
    const int x = rect.mX;
    const int y = rect.mY;
    const int w = rect.mWidth;
    const int h = rect.mHeight;
    FillRect(Rect(x, y, w + 1, 1), color, mode);
    FillRect(Rect(x, y + h, w + 1, 1), color, mode);
    FillRect(Rect(x, y + 1, 1, h - 1), color, mode);
    FillRect(Rect(x + w, y + 1, 1, h - 1), color, mode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, DrawMode) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, DrawMode mode)
{
    for (int i = 0; i < count; ++i)
    {
        // Each span is one pixel high.
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, mode);
    }
}

void Image::Blit(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitF(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode) {}

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode, double, float,
                        float)
{
}

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool) {}

void Image::BlitWithMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, DrawMode,
                           const Rect&, bool)
{
}

void Image::BlitTriangles(Image*, const TexturedVertex*, int, const Rect&, const Color&, DrawMode, float,
                          float, bool)
{
}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool)
{
}

} // namespace Tern
