#pragma once
// The DirectDraw object: cooperative level, display mode, surfaces,
// clippers, palettes and the monitor's timing. One object answers to both
// the original and the version 7 interface and counts references once.

#include <atomic>
#include <memory>

#include "platform/ddraw/DDraw.h"

namespace Platform
{

class DirectDrawDevice;
struct SurfaceRequest;

// Asked by QueryInterface for interfaces the DirectDraw object does not know
// itself (the Direct3D side attaches here). Returns E_NOINTERFACE to decline.
typedef HRESULT (*DirectDrawQueryHook)(IDirectDraw7* directDraw, REFIID iid, void** object);
void SetDirectDrawQueryHook(DirectDrawQueryHook hook);

class DirectDrawObject final : public IDirectDraw7, public IDirectDraw
{
public:
    // One reference for the caller.
    static DirectDrawObject* Create();

    IDirectDraw* AsDirectDraw();
    IDirectDraw7* AsDirectDraw7();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitCount) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitCount, DWORD refreshRate,
                           DWORD flags) override;
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, IUnknown* outer) override;
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) override;
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, IDirectDrawPalette** palette,
                          IUnknown* outer) override;
    HRESULT GetMonitorFrequency(LPDWORD frequency) override;
    HRESULT GetScanLine(LPDWORD scanLine) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;
    HRESULT FlipToGDISurface() override;
    HRESULT GetAvailableVidMem(DDSCAPS2* caps, LPDWORD total, LPDWORD free) override;
    HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) override;

private:
    DirectDrawObject();
    ~DirectDrawObject();

    DirectDrawObject(const DirectDrawObject&) = delete;
    DirectDrawObject& operator=(const DirectDrawObject&) = delete;

    HRESULT ChangeMode(DWORD width, DWORD height, DWORD bitCount);
    HRESULT MakeSurface(const SurfaceRequest& request, IUnknown* outer, IDirectDrawSurface** surface,
                        IDirectDrawSurface7** surface7);

    std::atomic<ULONG> mRefCount;
    const std::shared_ptr<DirectDrawDevice> mDevice;
};

} // namespace Platform
