// Matrix and triangle draws of memory images, through the software
// rasteriser.

#include "framework/graphics/MemoryImageRaster.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/rasteriser/PixelFormat.h"
#include "framework/rasteriser/RasterizeTriangles.h"

namespace Tern
{

// Turns the image into the rasteriser's plain texture view and passes the call on to the overload
// that takes it, with the colour and clip split into numbers.
void RasterizeTriangles(const TexturedVertex* vertices, int count, MemoryImage* texture, const Color& color,
                        DrawMode mode, const Rect& clip, void* destBits, int destPitch, int pixelFormat,
                        bool blend, bool vertexColors)
{
    RasterTexture view = {nullptr, 0, 0, false, false};
    // Stays null without a texture, which is how the rasteriser is told to draw untextured.
    const RasterTexture* viewPointer = nullptr;
    if (texture != nullptr)
    {
        // The scan comes first because hasTrans and hasAlpha are copied from the image below.
        texture->ScanAlpha();
        const uint32_t* pixels = texture->GetBits();
        if (pixels == nullptr || texture->mWidth <= 0 || texture->mHeight <= 0)
        {
            return;
        }
        view.pixels = pixels;
        view.width = texture->mWidth;
        view.height = texture->mHeight;
        view.hasTrans = texture->mHasTrans;
        view.hasAlpha = texture->mHasAlpha;
        viewPointer = &view;
    }
    // The RasterTexture pointer selects the rasteriser's overload, so this is no recursion. The
    // colour is passed on unclamped.
    RasterizeTriangles(vertices, count, viewPointer, color.mRed, color.mGreen, color.mBlue, color.mAlpha,
                       static_cast<int>(mode), clip.mX, clip.mY, clip.mWidth, clip.mHeight, destBits,
                       destPitch, pixelFormat, blend, vertexColors);
}

// Reports an opaque format only where the mode is forced and both flags are off. Without a forced
// mode the format keeps its alpha, even if the flags are off at the moment.
int MemoryImage::GetRasterPixelFormat() const
{
    return (mForcedMode && !mHasTrans && !mHasAlpha) ? PixelFormat_888 : PixelFormat_8888;
}

// Draws srcRect as a four-cornered strip, centred on (x, y) and transformed by matrix. destBits,
// destPitch and pixelFormat describe the target, and clip has to lie within it already.
void MemoryImage::BlitMatrixHelper(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                   const Color& color, DrawMode mode, const Rect& srcRect, void* destBits,
                                   int destPitch, int pixelFormat, bool blend)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    // The sizes are divisors below, so an empty source must leave here.
    if (src == nullptr || src->mWidth <= 0 || src->mHeight <= 0)
    {
        return;
    }
    const float w = static_cast<float>(srcRect.mWidth);
    const float h = static_cast<float>(srcRect.mHeight);
    const float imageWidth = static_cast<float>(src->mWidth);
    const float imageHeight = static_cast<float>(src->mHeight);
    // Texture coordinates are fractions of the whole picture: a srcRect 16 wide at 32 in a picture
    // 64 wide gives u0 = 0.5 and u1 = 0.75.
    const float u0 = static_cast<float>(srcRect.mX) / imageWidth;
    const float u1 = (static_cast<float>(srcRect.mX) + w) / imageWidth;
    const float v0 = static_cast<float>(srcRect.mY) / imageHeight;
    const float v1 = (static_cast<float>(srcRect.mY) + h) / imageHeight;
    // The corners lie around the origin, so the matrix turns and scales about the middle of
    // srcRect. Their order, top left, top right, bottom left, bottom right, makes two triangles of
    // the strip that share the middle two corners.
    const float cornerX[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const float cornerY[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float cornerU[4] = {u0, u1, u0, u1};
    const float cornerV[4] = {v0, v0, v1, v1};

    TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        // The third component of 1 lets the matrix's translation take effect.
        const Vector3 p = matrix * Vector3(cornerX[i], cornerY[i], 1.0f);
        // With the identity matrix, x = 100 and a width of 20, the corners land at 89.5 and 109.5.
        vertices[i].x = p.x + (x - 0.5f);
        vertices[i].y = p.y + (y - 0.5f);
        vertices[i].u = cornerU[i];
        vertices[i].v = cornerV[i];
        vertices[i].color = 0xFFFFFFFFu;
    }
    RasterizeTriangles(vertices, 4, src, color, mode, clip, destBits, destPitch, pixelFormat, blend, false);
}

// Draws the triangles one call at a time, since the use of vertex colours is decided for each of
// them separately.
void MemoryImage::BlitTrianglesHelper(Image* texture, const TexturedVertex* vertices, int triangleCount,
                                      const Rect& clip, const Color& color, DrawMode mode, void* destBits,
                                      int destPitch, int pixelFormat, float offsetX, float offsetY,
                                      bool blend)
{
    MemoryImage* const tex = dynamic_cast<MemoryImage*>(texture);
    // A null texture is allowed and draws untextured; an image of another kind is not, and ends
    // the call.
    if ((texture != nullptr && tex == nullptr) || vertices == nullptr)
    {
        return;
    }
    for (int t = 0; t < triangleCount; ++t)
    {
        TexturedVertex triangle[3];
        bool vertexColors = false;
        for (int i = 0; i < 3; ++i)
        {
            // The vertices are copied because the offset is added to them and the caller's are
            // const. Triangle 2 reads entries 6 to 8, so the array must hold three for each
            // triangle counted.
            triangle[i] = vertices[t * 3 + i];
            triangle[i].x += offsetX;
            triangle[i].y += offsetY;
            // One non-zero colour turns vertex colours on for all three corners.
            vertexColors = vertexColors || triangle[i].color != 0;
        }
        RasterizeTriangles(triangle, 3, tex, color, mode, clip, destBits, destPitch, pixelFormat, blend,
                           vertexColors);
    }
}

void MemoryImage::BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                 const Color& color, DrawMode mode, const Rect& srcRect, bool blend)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    // Cutting the clip to the image is what keeps the rasteriser's writes inside bits. The pitch
    // is in bytes, four to a pixel.
    BlitMatrixHelper(source, x, y, matrix, clip.Intersection(GetBounds()), color, mode, srcRect, bits,
                     mWidth * 4, GetRasterPixelFormat(), blend);
    MarkBitsChanged();
}

void MemoryImage::BlitTriangles(Image* texture, const TexturedVertex* vertices, int triangleCount,
                                const Rect& clip, const Color& color, DrawMode mode, float offsetX,
                                float offsetY, bool blend)
{
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    BlitTrianglesHelper(texture, vertices, triangleCount, clip.Intersection(GetBounds()), color, mode, bits,
                        mWidth * 4, GetRasterPixelFormat(), offsetX, offsetY, blend);
    // Marked whether or not the helper drew anything.
    MarkBitsChanged();
}

} // namespace Tern
