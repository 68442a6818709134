#pragma once

#include <cstdint>

#include "framework/graphics/MemoryImage.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

class DDInterface;
class ImageServicesLock;

// A memory image that can also keep its picture in a DirectDraw surface of
// the display: the screen (which adopts the display's draw surface), every
// loaded picture, the software cursor areas. Each draw goes to Direct3D (the
// screen under 3D), to DirectDraw's own Blt, to the software writers that
// work straight in the locked 16- or 32-bit surface, or to the memory-image
// drawing; the picture moves between the pixels in memory and the surface.
//
// Every drawing operation hands its arguments to SurfaceDraw::Draw, which
// decides the route by the operation's row in the route table and picks the
// software writer from the writer table.
//
// Where the members are defined:
//   DDImage.cpp            construction, surface life cycle, locking, read
//                          back, the cache and load overrides, Palletize and
//                          the routing helpers at the end of this class.
//   DDImageFills.cpp       FillPolygon, FillRect, DrawLine and the fill and
//                          line writers.
//   DDImageBlits.cpp       Blit, BlitMirrored and the blitters.
//   DDImageTransforms.cpp  BlitF, BlitRotated, BlitStretched,
//                          BlitStretchedMirrored, BlitWithMatrix,
//                          BlitTriangles and their writers.
//   SurfaceDraw.cpp        the route and writer tables.
class DDImage : public MemoryImage
{
public:
    DDInterface* mDDInterface;    // the display; never changes
    IDirectDrawSurface* mSurface; // owned reference, or null
    bool mSurfaceAdopted;         // handed in by SetSurface: never discarded or regenerated
    // The surface must not be locked for reading or software drawing (the
    // screen while the frame is drawn in video memory).
    bool mNoSoftwareAccess;
    bool mWantVideoMemory; // a generated surface goes to video memory
    bool mKeyFromCorner;   // the colour key is the top-left pixel's colour
    bool mWantSurface;     // the picture should live in a surface
    bool mKeepInMemory;    // never draw into the surface in software
    int32_t mLockCount;    // nesting depth of LockSurface
    // Filled by the outermost LockSurface: pitch, pixel pointer, bit count and
    // channel masks. Valid only while mLockCount is above 0.
    DDSURFACEDESC mLockedDesc;

    explicit DDImage(DDInterface* display);
    // A copy of the picture and the settings, without a surface.
    DDImage(const DDImage& other);
    ~DDImage() override;

    // ---- Drawing (Image) ----
    // True when drawn: only the screen under 3D has a polygon fill.
    bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, DrawMode mode,
                     int offsetX, int offsetY, bool unused) override;
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  DrawMode mode) override;
    void Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode) override;
    void BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
               DrawMode mode) override;
    void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                     const Color& color, DrawMode mode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, DrawMode mode, bool fastStretch) override;
    void BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                        const Color& color, DrawMode mode, const Rect& srcRect, bool blend) override;
    void BlitTriangles(Image* texture, const TexturedVertex* vertices, int triangleCount, const Rect& clip,
                       const Color& color, DrawMode mode, float offsetX, float offsetY, bool blend) override;
    void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                      DrawMode mode) override;
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode mode, bool fastStretch) override;

    // ---- Picture forms (MemoryImage) ----
    bool DiscardBits() override;
    void DropAllCaches() override;
    bool ApplyLoadOptions() override;
    // Drops a generated surface without reading it back. An adopted surface
    // is kept and the changed pixels are written into it.
    void MarkBitsChanged() override;
    // The flags of a surface-backed image are frozen.
    void ScanAlpha() override;
    void DropNativeCaches() override;
    // Unlike the memory image, keeps HasTrans and HasAlpha.
    void CreateBlank(int width, int height) override;
    // Reads the surface back when the pixels are not in memory; null when
    // the surface may not be read or cannot be locked.
    uint32_t* GetBits() override;
    bool Palletize() override;

    // ---- Surface images ----
    virtual void SetWantVideoMemory(bool wantVideoMemory);
    virtual void SetColorKeyFromCorner();

    // The fill and line writers into the locked surface. Each returns true
    // when it wrote into the surface, and only then may the caller drop the
    // memory copies; no surface, mNoSoftwareAccess, a failed lock or a depth
    // other than 16 or 32 bits write nothing and return false.
    virtual bool FillRectNormal(const Rect& rect, const Color& color);
    virtual bool FillRectAdditive(const Rect& rect, const Color& color);
    virtual bool DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color);
    virtual bool DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color);

    // Locks nest; the outermost fills mLockedDesc. False on the screen under
    // 3D, without a surface, or when the lock fails.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // Adopts a surface made elsewhere (one added reference); width and height
    // come from the surface. Any previous surface is released.
    virtual void SetSurface(IDirectDrawSurface* surface);

    // Makes the surface from the picture in memory; the memory copies stay.
    // False for partial alpha, when creation or the lock fails, or when no
    // colour is free for a key.
    bool GenerateSurface();
    // Reads the surface back first when nothing else holds the picture; an
    // adopted surface, or one that cannot be read back, is kept.
    void ReleaseSurface();
    // The surface, generated first when there is none; may be null.
    IDirectDrawSurface* GetSurface();
    // Frees every in-memory form: the surface becomes the only copy.
    void DropMemoryCopies();
    // This image is the screen and the display draws through Direct3D.
    bool IsDrawnBy3D() const;
    static bool IsDrawnBy3D(Image* image);

    // ---- Routing helpers for the drawing files ----
    // The display draws through Direct3D.
    bool IsDisplay3D() const;
    // One of the display's two cursor save areas.
    bool IsCursorArea() const;
    // Opens the frame of a software writer: false (nothing locked) on
    // mNoSoftwareAccess, no surface, a failed lock or a depth other than 16
    // or 32 bits; on true the caller ends with UnlockSurface.
    bool BeginSurfaceDraw();
    // The first pixel of row y (in pixels, pitch from mLockedDesc); only
    // between BeginSurfaceDraw and UnlockSurface.
    uint16_t* GetLockedRow16(int y) const { return static_cast<uint16_t*>(LockedRow(y)); }
    uint32_t* GetLockedRow32(int y) const { return static_cast<uint32_t*>(LockedRow(y)); }
    void* LockedRow(int y) const
    {
        return static_cast<uint8_t*>(mLockedDesc.lpSurface) + static_cast<ptrdiff_t>(y) * mLockedDesc.lPitch;
    }
    // DirectDraw copy (stretching when the rectangles differ in size) from
    // the source's surface into this image's surface, keyed when the source
    // has HasTrans. A held lock is dropped for the copy and taken again.
    // True when the Blt succeeded: the surface was written.
    bool BltFromSurface(DDImage* source, const RECT& destRect, const RECT& srcRect);

private:
    // The public constructors come here with the display lock held for the
    // whole construction: the image joins the application's set in the
    // memory image's constructor, and the walks over that set must not meet
    // it half made.
    DDImage(DDInterface* display, const ImageServicesLock& held);
    DDImage(const DDImage& other, const ImageServicesLock& held);
    // Releases the surface reference whatever holds the picture; a held lock
    // is ended first.
    void FreeSurface();
    // Converts one ARGB pixel to the locked surface's format (low bits
    // dropped, alpha dropped).
    uint32_t ToSurfacePixel(uint32_t argb) const;
    // Writes the pixels in memory into the locked surface, no key.
    void WritePixelsToSurface();
    bool FillSurface16(bool& keyUsed, uint32_t& key);
    bool FillSurface32(bool& keyUsed, uint32_t& key);
};

} // namespace Tern
