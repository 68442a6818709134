#pragma once
// The Direct3D renderer of the display. With 3D drawing on, every draw on
// the screen image comes here: images become textures (ImageTextures) and
// are drawn as transformed-and-lit primitives straight into the display's
// draw surface, the device's render target.
//
// Where the members are defined:
//   D3DInterface.cpp      start, frame, cleanup, the error path, the
//                         texture records of the images.
//   D3DInterfaceDraw.cpp  the ten drawing operations.
//   TextureFormat.cpp     FillPixelFormat, ClassifyPixelFormat.

#include <cstdint>
#include <set>
#include <string>

#include "framework/display/TextureFormat.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Renderer3D.h"
#include "platform/d3d/D3D.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

class CritSect;
class DDInterface;
class Matrix3;
class MemoryImage;
class NativeDisplay;
class Point;
struct TexturedVertex;

// The renderer's failure text of the current frame ("operation: NAME");
// empty = no failure. The display turns 3D off when a frame ends with one.
extern std::string gD3DErrorText;
// The last render-target change of a frame failed.
extern bool gD3DRenderTargetFailed;
// The TextureFormat bits the device takes.
extern uint32_t gTextureFormats;
// The texture stage samples linearly (the filter states last set).
extern bool gTextureFilterLinear;

// What the textures of one image take, as the image report shows it.
struct TextureMemory
{
    std::string mFormat; // "A8R8G8B8", "A4R4G4B4", "R5G6B5" or "Palette8"
    int64_t mBytes = 0;
};

// The images that hold a texture record; owns nothing but its nodes.
typedef std::set<MemoryImage*> MemoryImageSet;

class D3DInterface : public Renderer3D
{
public:
    HWND mHWnd;
    int mWidth;
    int mHeight;
    IDirectDraw7* mDD;                 // the display's, borrowed
    IDirectDrawSurface7* mDrawSurface; // the render target
    IDirect3D7* mD3D;
    IDirect3DDevice7* mD3DDevice;
    D3DVIEWPORT7 mViewport;
    bool mInScene;
    bool mWindowed;
    // The render target keeps 8 bits a channel: opaque pictures then get
    // 8888 textures too, so they draw as the 2D path draws them.
    bool mDeepTarget;
    // The display's pixel format: opaque shapes take its levels.
    const NativeDisplay* mTargetFormat;
    MemoryImageSet mImages;

    D3DInterface();
    ~D3DInterface() override;

    // False, with gD3DErrorText set, when 3D drawing cannot be used.
    bool Init(DDInterface* display);
    bool InitDevice();
    // False when nothing may be drawn now (minimised, no device, or the
    // render target refused).
    bool BeginFrame();
    // Ends the frame's drawing; called once per presented frame.
    void EndFrame();
    void Cleanup();
    void SetViewportFromWindow();

    // True when result failed: records "operation: NAME" as the frame's
    // failure and in the registry as "Test3D\RuntimeError".
    static bool CheckDXError(HRESULT result, const char* operation);

    static void FillPixelFormat(uint32_t format, DDPIXELFORMAT* pixelFormat);
    // The format a pixel format is exactly; TextureFormat_None for others.
    static TextureFormat ClassifyPixelFormat(const DDPIXELFORMAT& pixelFormat);

    // ---- Textures of the images ----
    // The image has textures up to date with its picture; false when it
    // cannot be drawn now.
    bool PrepareTextures(MemoryImage* image);
    // Copies an image's textures back into its pixels; false when it has
    // none or they cannot be read.
    bool CopyTexturesToBits(MemoryImage* image);
    // Drops the textures an image holds. Any thread.
    void RemoveImageTextures(MemoryImage* image);
    // The textures hold the image's whole current picture, so its own
    // copies may go.
    bool TexturesHoldPicture(const MemoryImage* image);
    // False when the image has no textures.
    bool GetTextureMemory(const MemoryImage* image, TextureMemory* memory) const;

    // ---- Drawing (Renderer3D) ----
    // Nothing is drawn when the frame or the image's textures are refused.
    void Blit(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, DrawMode mode,
              bool linear) override;
    void BlitMirrored(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                      DrawMode mode, bool linear) override;
    void BlitF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
               const Color& color, DrawMode mode) override;
    void BlitStretched(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect* clip,
                       const Color& color, DrawMode mode, bool fastStretch, bool mirror) override;
    void BlitRotated(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip,
                     const Color& color, DrawMode mode, double angle, float centerX, float centerY) override;
    void BlitWithMatrix(MemoryImage* image, const Rect* clip, const Color& color, DrawMode mode,
                        const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y,
                        bool centred) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode mode) override;
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override;
    void FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, DrawMode mode,
                     int offsetX, int offsetY) override;
    void BlitTriangles(const TexturedVertex* triangles, int count, const Color& color, DrawMode mode,
                       MemoryImage* image, float offsetX, float offsetY, bool linear) override;

private:
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    void SetBlendMode(DrawMode mode);
    // Image draws: frame, textures, blend, filter. False: draw nothing.
    bool BeginImageDraw(MemoryImage* image, DrawMode mode, bool linear);
    // Shape draws: frame, blend, no texture. False: draw nothing.
    bool BeginShapeDraw(DrawMode mode);
    // An opaque fill or line colour on a 16-bit target, in the levels a 2D
    // opaque fill stores (widened by replication), so the device's truncating
    // write lands on the same pixel; other colours as they are.
    uint32_t ShapeColor(const Color& color, DrawMode mode) const;
    // Untextured triangles, for a triangle list without an image.
    void DrawUntexturedTriangles(const TexturedVertex* triangles, int count, uint32_t color, float offsetX,
                                 float offsetY);
    // The display's lock, taken where other threads meet mImages.
    CritSect* mCritSect;
};

// The packed 0xAARRGGBB of a colour, each channel clamped to a byte.
uint32_t PackColor(const Color& color);
void SetLinearFilter(IDirect3DDevice7* device, bool linear);

} // namespace Tern
