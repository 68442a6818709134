// The renderer's drawing operations: images through their texture pieces,
// shapes untextured, each drawn at once into the render target.

#include "framework/display/D3DInterface.h"
#include "framework/display/ImageTextures.h"
#include "framework/display/TriangleBatch.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/Point.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

namespace
{

// The position is already in screen pixels: depth 0 and a reciprocal w of 1 switch off any
// perspective, and the texture coordinates stay 0 because shapes are drawn without a texture.
TLVertex MakeVertex(float x, float y, uint32_t color)
{
    return TLVertex{x, y, 0.0f, 1.0f, color, 0u, 0.0f, 0.0f};
}

// Keeps a channel from spilling into its neighbour when PackColor shifts it into place: 300
// becomes 255 and -5 becomes 0.
uint32_t ClampByte(int value)
{
    return value < 0 ? 0u : (value > 255 ? 255u : uint32_t(value));
}

// The part of srcRect inside the image; empty when none.
Rect CutToImage(const MemoryImage* image, const Rect& srcRect)
{
    // Zero or negative sizes end here, so Intersection only sees a source rectangle that has an
    // area.
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
    {
        return Rect(srcRect.mX, srcRect.mY, 0, 0);
    }
    return srcRect.Intersection(Rect(0, 0, image->mWidth, image->mHeight));
}

bool IsEmpty(const Rect& rect)
{
    return rect.mWidth <= 0 || rect.mHeight <= 0;
}

// An 8-bit channel as an opaque 2D fill stores it in a channel of the mask,
// widened back to 8 bits by repeating its bits.
uint32_t AsOpaqueFill(uint32_t channel, uint32_t mask, int shift, int bits)
{
    // A channel of 8 bits or more needs no widening. A width of 0 must not reach the loop below,
    // whose step would then be 0 and never end it.
    if (bits <= 0 || bits >= 8)
    {
        return channel;
    }
    const uint32_t level = OpaqueFillBits(channel, mask) >> shift;
    uint32_t repeated = 0;
    // Copies of the level are laid from the top bit down until the byte is full. With 5 bits,
    // level 16 gives 16 << 3 = 0x80, then 16 >> 2 = 0x04, together 0x84; cutting that to 5 bits
    // yields 16 again.
    for (int filled = 8 - bits; filled > -bits; filled -= bits)
    {
        repeated |= filled >= 0 ? level << filled : level >> -filled;
    }
    return repeated & 0xFF;
}

} // namespace

uint32_t D3DInterface::ShapeColor(const Color& color, DrawMode mode) const
{
    const uint32_t packed = PackColor(color);
    const NativeDisplay* const f = mTargetFormat;
    // Only opaque colours in Normal mode on targets of at most 16 bits are adjusted. The alpha is
    // tested after packing, so a value above 255 counts as opaque too.
    if (f == nullptr || f->mBitCount > 16 || mode != DrawMode::Normal || (packed >> 24) != 0xFF)
    {
        return packed;
    }
    const uint32_t r = AsOpaqueFill((packed >> 16) & 0xFF, f->mRedMask, f->mRedShift, f->mRedBitCount);
    const uint32_t g = AsOpaqueFill((packed >> 8) & 0xFF, f->mGreenMask, f->mGreenShift, f->mGreenBitCount);
    const uint32_t b = AsOpaqueFill(packed & 0xFF, f->mBlueMask, f->mBlueShift, f->mBlueBitCount);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

uint32_t PackColor(const Color& color)
{
    return (ClampByte(color.mAlpha) << 24) | (ClampByte(color.mRed) << 16) | (ClampByte(color.mGreen) << 8) |
           ClampByte(color.mBlue);
}

void SetLinearFilter(IDirect3DDevice7* device, bool linear)
{
    // The global stands in for asking the device, which spares three state calls per draw. Code
    // that changes these filter states elsewhere, or starts a new device, has to keep the global
    // in step, or a needed change is skipped here.
    if (linear == gTextureFilterLinear)
    {
        return;
    }
    const char* const what = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    D3DInterface::CheckDXError(
        device->SetTextureStageState(0, D3DTSS_MINFILTER, linear ? D3DTFN_LINEAR : D3DTFN_POINT), what);
    D3DInterface::CheckDXError(
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, linear ? D3DTFG_LINEAR : D3DTFG_POINT), what);
    D3DInterface::CheckDXError(
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, linear ? D3DTFP_POINT : D3DTFP_NONE), what);
    gTextureFilterLinear = linear;
}

// The source is always weighted by its alpha; the mode decides how much of the target stays. White
// at alpha 128 over a grey of 200 gives about 228 normally, while Additive adds 128 to the full
// 200 and saturates at 255.
void D3DInterface::SetBlendMode(DrawMode mode)
{
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND,
                               mode == DrawMode::Additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

bool D3DInterface::BeginImageDraw(MemoryImage* image, DrawMode mode, bool linear)
{
    // The order matters: the frame must be open before textures are prepared, and blend and filter
    // states are only touched once both succeeded. A true result is what lets the callers use
    // mImageTextures without testing it.
    if (image == nullptr || !BeginFrame() || !PrepareTextures(image))
    {
        return false;
    }
    SetBlendMode(mode);
    SetLinearFilter(mD3DDevice, linear);
    return true;
}

bool D3DInterface::BeginShapeDraw(DrawMode mode)
{
    if (!BeginFrame())
    {
        return false;
    }
    SetBlendMode(mode);
    // An image draw may have left its texture on the stage, and a shape would then be coloured by
    // it. If the texture cannot be removed, the shape is not drawn.
    return !CheckDXError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
}

void D3DInterface::Blit(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                        DrawMode mode, bool linear)
{
    if (!BeginImageDraw(image, mode, linear))
    {
        return;
    }
    // Source rectangles come from data files: only the image's own pixels
    // are drawn, each where it would have been.
    const Rect part = CutToImage(image, srcRect);
    if (IsEmpty(part))
    {
        return;
    }
    // The position moves by as much as was cut off at the left and top. A source starting at -10
    // with width 30, drawn at x = 100, becomes the 20 columns from 0 on, drawn at 110.
    image->mImageTextures->DrawUnclipped(mD3DDevice, x + float(part.mX - srcRect.mX),
                                         y + float(part.mY - srcRect.mY), part, PackColor(color));
}

void D3DInterface::BlitWithMatrix(MemoryImage* image, const Rect* clip, const Color& color, DrawMode mode,
                                  const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y,
                                  bool centred)
{
    if (!BeginImageDraw(image, mode, linear))
    {
        return;
    }
    const Rect part = CutToImage(image, srcRect);
    if (IsEmpty(part))
    {
        return;
    }
    // Both rectangles are passed on: the matrices built by the other blits are laid out on the
    // full srcRect, so a part that was cut smaller still has to be placed relative to it.
    image->mImageTextures->DrawTransformed(mD3DDevice, matrix, srcRect, part, PackColor(color), clip, x, y,
                                           centred);
}

// The position goes into the matrix rather than into the x and y arguments, and sampling is always
// linear, so a fractional position blends neighbouring texels.
void D3DInterface::BlitF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                         const Color& color, DrawMode mode)
{
    Matrix3 matrix(true);
    matrix.Translate(x, y);
    BlitWithMatrix(image, clip, color, mode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::BlitMirrored(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                                DrawMode mode, bool linear)
{
    Matrix3 matrix(true);
    // The steps apply in the order of the calls. For a width of 32 the left edge goes 0, -32, 32
    // and the right edge 32, 0, 0, so the picture is flipped yet still covers x to x + 32. Scaling
    // first would put it elsewhere.
    matrix.Translate(-float(srcRect.mWidth), 0.0f);
    matrix.Scale(-1.0f, 1.0f);
    matrix.Translate(x, y);
    BlitWithMatrix(image, nullptr, color, mode, srcRect, matrix, linear, 0.0f, 0.0f, false);
}

void D3DInterface::BlitStretched(MemoryImage* image, const Rect& destRect, const Rect& srcRect,
                                 const Rect* clip, const Color& color, DrawMode mode, bool fastStretch,
                                 bool mirror)
{
    // The scales below divide by the source size, so an empty source has to leave before them.
    if (IsEmpty(srcRect))
    {
        return;
    }
    const float scaleX = float(destRect.mWidth) / float(srcRect.mWidth);
    const float scaleY = float(destRect.mHeight) / float(srcRect.mHeight);
    Matrix3 matrix(true);
    if (mirror)
    {
        // As in BlitMirrored, but the flip carries the scale: 50 columns stretched to 100 give a
        // scale of 2, and the left edge goes 0, -50, 100 while the right edge ends at 0.
        matrix.Translate(-float(srcRect.mWidth), 0.0f);
        matrix.Scale(-scaleX, scaleY);
    }
    else
    {
        matrix.Scale(scaleX, scaleY);
    }
    matrix.Translate(float(destRect.mX), float(destRect.mY));
    // A fast stretch means point sampling; otherwise the texels are filtered linearly.
    BlitWithMatrix(image, clip, color, mode, srcRect, matrix, !fastStretch, 0.0f, 0.0f, false);
}

void D3DInterface::BlitRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                               const Color& color, DrawMode mode, double angle, float centerX, float centerY)
{
    // The software path turns about the centre taken on texel centres: the
    // pivot sits half a texel in, so both paths put a turned picture on the
    // same pixels.
    const float pivotX = centerX + 0.5f;
    const float pivotY = centerY + 0.5f;
    Matrix3 matrix(true);
    // The pivot is moved to the origin, the picture turned there, and the pivot moved back
    // together with the position. At angle 0 the pivot cancels out and the picture lies at (x, y).
    matrix.Translate(-pivotX, -pivotY);
    matrix.Rotate(float(angle));
    matrix.Translate(x + pivotX, y + pivotY);
    BlitWithMatrix(image, clip, color, mode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::BlitTriangles(const TexturedVertex* triangles, int count, const Color& color,
                                 DrawMode mode, MemoryImage* image, float offsetX, float offsetY, bool linear)
{
    if (triangles == nullptr || count <= 0)
    {
        return;
    }
    if (image == nullptr)
    {
        DrawUntexturedTriangles(triangles, count, PackColor(color), offsetX, offsetY);
        return;
    }
    if (!BeginImageDraw(image, mode, linear))
    {
        return;
    }
    image->mImageTextures->DrawTriangleList(mD3DDevice, triangles, count, PackColor(color), offsetX, offsetY);
}

void D3DInterface::DrawUntexturedTriangles(const TexturedVertex* triangles, int count, uint32_t color,
                                           float offsetX, float offsetY)
{
    if (!BeginShapeDraw(DrawMode::Normal))
    {
        return;
    }
    // A vertex colour of 0 means "use the colour of the call"; any other value replaces that
    // colour instead of being multiplied with it.
    DrawTriangleBatches(mD3DDevice, triangles, count,
                        [&](const TexturedVertex& v)
                        { return MakeVertex(offsetX + v.x, offsetY + v.y, v.color != 0 ? v.color : color); });
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode mode)
{
    if (!BeginShapeDraw(mode))
    {
        return;
    }
    const uint32_t packed = ShapeColor(color, mode);
    // The short last segment lights the end point itself.
    TLVertex line[3] = {
        MakeVertex(float(x1), float(y1), packed),
        MakeVertex(float(x2), float(y2), packed),
        MakeVertex(float(x2) + 0.5f, float(y2) + 0.5f, packed),
    };
    // Three points make a strip of two segments. A failure is recorded for the frame by
    // CheckDXError, as the method itself returns nothing.
    CheckDXError(mD3DDevice->DrawPrimitive(D3DPT_LINESTRIP, D3DFVF_TLVERTEX, line, 3, 0),
                 "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, DrawMode mode)
{
    if (!BeginShapeDraw(mode))
    {
        return;
    }
    const uint32_t packed = ShapeColor(color, mode);
    // Pixel centres lie on whole coordinates in this Direct3D version, so the edges are set half a
    // pixel back. A rectangle at 10 with width 4 spans 9.5 to 13.5 and covers exactly pixels 10 to
    // 13.
    const float x0 = float(rect.mX) - 0.5f;
    const float y0 = float(rect.mY) - 0.5f;
    const float w = float(rect.mWidth);
    const float h = float(rect.mHeight);
    TLVertex quad[4] = {
        MakeVertex(x0, y0, packed),
        MakeVertex(x0, y0 + h, packed),
        MakeVertex(x0 + w, y0, packed),
        MakeVertex(x0 + w, y0 + h, packed),
    };
    CheckDXError(mD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, 0),
                 "DrawPrimitive (Rect)");
}

void D3DInterface::FillPolygon(const Point* points, int count, const Rect* clip, const Color& color,
                               DrawMode mode, int offsetX, int offsetY)
{
    // Fewer than three points enclose no area; they are turned away before a frame is begun or any
    // device state changes.
    if (points == nullptr || count < 3 || !BeginShapeDraw(mode))
    {
        return;
    }
    const uint32_t packed = ShapeColor(color, mode);
    ClipVertexList polygon;
    polygon.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        // The sum is made in 64 bits, so a large offset added to a large coordinate cannot
        // overflow an int before the conversion to float.
        polygon.PushBack(MakeVertex(float(int64_t(offsetX) + points[i].mX),
                                    float(int64_t(offsetY) + points[i].mY), packed));
    }
    if (clip != nullptr)
    {
        DrawClippedPolygon(mD3DDevice, *clip, polygon);
        return;
    }
    // The fan joins each further edge to the first point: four points give the triangles 0-1-2 and
    // 0-2-3. This fills convex outlines exactly, so the order of the points matters.
    CheckDXError(
        mD3DDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, polygon.Data(), DWORD(count), 0),
        "DrawPrimitive (FillPoly)");
}

} // namespace Tern
