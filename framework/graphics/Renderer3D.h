#pragma once
// The ten drawing operations of the display's 3D renderer, as the screen
// image hands them over while the display draws through Direct3D. The
// images reach it through their ImageServices, so this folder needs nothing
// of the display. A clip may be null; linear asks for bilinear filtering.

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class Matrix3;
class MemoryImage;
class Point;
struct TexturedVertex;

class Renderer3D
{
public:
    virtual ~Renderer3D() {}

    virtual void Blit(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                      DrawMode mode, bool linear) = 0;
    virtual void BlitMirrored(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                              DrawMode mode, bool linear) = 0;
    virtual void BlitF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                       const Color& color, DrawMode mode) = 0;
    virtual void BlitStretched(MemoryImage* image, const Rect& destRect, const Rect& srcRect,
                               const Rect* clip, const Color& color, DrawMode mode, bool fastStretch,
                               bool mirror) = 0;
    virtual void BlitRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                             const Color& color, DrawMode mode, double angle, float centerX,
                             float centerY) = 0;
    virtual void BlitWithMatrix(MemoryImage* image, const Rect* clip, const Color& color, DrawMode mode,
                                const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y,
                                bool centred) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode mode) = 0;
    virtual void FillRect(const Rect& rect, const Color& color, DrawMode mode) = 0;
    virtual void FillPolygon(const Point* points, int count, const Rect* clip, const Color& color,
                             DrawMode mode, int offsetX, int offsetY) = 0;
    virtual void BlitTriangles(const TexturedVertex* triangles, int count, const Color& color, DrawMode mode,
                               MemoryImage* image, float offsetX, float offsetY, bool linear) = 0;
};

} // namespace Tern
