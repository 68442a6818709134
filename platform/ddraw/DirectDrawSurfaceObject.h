#pragma once
// A DirectDraw surface: pixels in memory with a format, a colour key, an
// optional clipper and palette, and for a flipping primary the back buffer
// it owns. One object answers to both the original and the version 7 surface
// interface and counts references once for both.
//
// State and pixels are guarded by the surface memory lock, taken inside each
// call only. Lock hands the memory out and only marks the surface busy, so
// Blt, Flip and a second Lock refuse it until Unlock.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/SurfaceMemory.h"

namespace Platform
{

class DirectDrawDevice;
class DirectDrawClipperObject;
class DirectDrawPaletteObject;
struct BltSurface;

// What CreateSurface asks for, from either description.
struct SurfaceRequest
{
    DWORD flags;
    int width;
    int height;
    DWORD backBufferCount;
    DDPIXELFORMAT format;
    DWORD caps;
    DWORD caps2;
    DDCOLORKEY sourceKey;
};

class DirectDrawSurfaceObject final : public IDirectDrawSurface7, public IDirectDrawSurface
{
public:
    // Makes a surface (and for a flipping primary its back buffer) for the
    // device; on success *surface holds one reference.
    static HRESULT Create(const std::shared_ptr<DirectDrawDevice>& device, const SurfaceRequest& request,
                          DirectDrawSurfaceObject** surface);

    // Our object behind an interface pointer, or null for anything else.
    static DirectDrawSurfaceObject* FromInterface(IDirectDrawSurface* surface);
    static DirectDrawSurfaceObject* FromInterface(IDirectDrawSurface7* surface);

    IDirectDrawSurface* AsSurface();
    IDirectDrawSurface7* AsSurface7();

    // IUnknown, for both interfaces.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDirectDrawSurface7.
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags,
                DDBLTFX* effects) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** attached) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT Lock(LPRECT rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPRECT rect) override;

    // IDirectDrawSurface.
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                DDBLTFX* effects) override;
    HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
    HRESULT Lock(LPRECT rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPVOID pointer) override;

    // Both interfaces.
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;

    // For presentation, under the surface memory lock.
    bool IsBusyLocked() const;
    bool IsExclusiveLocked() const;
    HWND GetPresentWindowLocked() const;
    BltSurface GetPixelsLocked() const;
    const DDPIXELFORMAT& GetFormatLocked() const;
    DWORD GetCapsLocked() const;
    // Null when none is attached.
    DirectDrawPaletteObject* GetPaletteLocked() const;
    // The pixels are on screen: this is the device's primary.
    bool IsShownLocked() const;
    // Swaps the first flip back in front (the GDI surface).
    void ShowGDISurfaceLocked();

private:
    DirectDrawSurfaceObject(const std::shared_ptr<DirectDrawDevice>& device, const SurfaceRequest& request,
                            DWORD caps, int pitch, DWORD videoBytes);
    ~DirectDrawSurfaceObject();

    DirectDrawSurfaceObject(const DirectDrawSurfaceObject&) = delete;
    DirectDrawSurfaceObject& operator=(const DirectDrawSurfaceObject&) = delete;

    static HRESULT Make(const std::shared_ptr<DirectDrawDevice>& device, const SurfaceRequest& request,
                        DWORD caps, DirectDrawSurfaceObject** surface);

    HRESULT BltFrom(LPRECT destRect, DirectDrawSurfaceObject* source, bool sourceGiven, LPRECT sourceRect,
                    DWORD flags, const DDBLTFX* effects);
    HRESULT BltLocked(const RECT& destRect, DirectDrawSurfaceObject* source, const RECT& sourceRect,
                      DWORD flags, const DDBLTFX* effects, bool* shown);
    HRESULT FlipChain(DWORD flags);
    HRESULT GetBackBuffer(DWORD caps, DirectDrawSurfaceObject** attached);
    HRESULT Describe(DDSURFACEDESC2* desc);
    HRESULT LockMemory(LPRECT rect, DWORD flags, DDSURFACEDESC2* desc);
    HRESULT UnlockMemory();
    // The rectangle, or the whole surface for null.
    RECT WholeOr(const RECT* rect) const;
    void Log(DDrawCall call, HRESULT result, const RECT* dest = nullptr, IDirectDrawSurface* source = nullptr,
             const RECT* sourceRect = nullptr, DWORD flags = 0);

    std::atomic<ULONG> mRefCount;
    const std::shared_ptr<DirectDrawDevice> mDevice;
    const int mWidth;
    const int mHeight;
    const int mPitch;
    const DDPIXELFORMAT mFormat;
    const DWORD mCaps;
    const DWORD mCaps2;
    const DWORD mVideoBytes;
    SurfaceMemory mMemory;
    // The flip chain: the front owns a reference on its back buffer; the back
    // knows its front without one. mFlipped: the buffers are swapped.
    DirectDrawSurfaceObject* mBackBuffer;
    DirectDrawSurfaceObject* mFrontBuffer;
    bool mFlipped;
    bool mHasSourceKey;
    DDCOLORKEY mSourceKey;
    // The memory is handed out, by Lock or to a device context.
    bool mLocked;
    bool mDCOut;
    HDC mDC;
    DirectDrawClipperObject* mClipper;
    DirectDrawPaletteObject* mPalette;
};

} // namespace Platform
