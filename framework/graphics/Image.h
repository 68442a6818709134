#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Span.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

class AnimationInfo;

// The abstract picture every draw targets and every image draw takes as its
// source. The base implements only what can be built from FillRect.
//
// Source rectangles are in the source image's pixels. BlitF, BlitRotated,
// BlitStretched, BlitWithMatrix, BlitTriangles and BlitStretchedMirrored get
// a clip rectangle and must not touch pixels outside it; the others receive
// positions the drawing context has already clipped.
class Image
{
public:
    int mWidth;
    int mHeight;
    int mNumRows; // layout cells; carried, not read here
    int mNumCols;
    AnimationInfo* mAnimInfo; // owned, may be null

    Image();
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Takes rows, cols and a copy of the animation info; the size stays.
    void CopyAttributes(const Image* other);

    virtual bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color,
                             DrawMode mode, int offsetX, int offsetY, bool unused);
    virtual void FillRect(const Rect& rect, const Color& color, DrawMode mode);
    virtual void DrawRect(const Rect& rect, const Color& color, DrawMode mode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                          DrawMode mode);
    virtual void FillSpans(const Span* spans, int count, const Color& color, DrawMode mode);
    virtual void Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode);
    virtual void BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, DrawMode mode);
    virtual void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, DrawMode mode, double angle, float centerX, float centerY);
    virtual void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode mode, bool fastStretch);
    virtual void BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                const Color& color, DrawMode mode, const Rect& srcRect, bool blend);
    virtual void BlitTriangles(Image* texture, const TexturedVertex* vertices, int triangleCount,
                               const Rect& clip, const Color& color, DrawMode mode, float offsetX,
                               float offsetY, bool blend);
    virtual void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                              DrawMode mode);
    virtual void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect,
                                       const Rect& clip, const Color& color, DrawMode mode, bool fastStretch);
};

} // namespace Tern
