#pragma once
// The software 3D device: draws screen-space vertices into a DirectDraw
// surface made with DDSCAPS_3DDEVICE (32, 24 or 16 bits), textured from
// managed DirectDraw textures.
//
// It holds references to its Direct3D object (and through it the DirectDraw
// object), its render target and the texture set on each stage. Pixels are
// touched only under the surface memory lock, taken inside each call.

#include "platform/d3d/D3D.h"
#include "platform/ddraw/ComObject.h"
#include "platform/ddraw/DDrawHardware.h"

namespace Platform
{

class DirectDrawSurfaceObject;

class Direct3DDeviceObject final : public ComObject<Direct3DDeviceObject, IDirect3DDevice7>
{
public:
    static constexpr DWORD kStageCount = 8;
    static constexpr DWORD kRenderStateCount = 256;
    static constexpr DWORD kStageStateCount = 32;

    // On success *device holds one reference.
    static HRESULT Create(IDirect3D7* direct3D, DirectDrawSurfaceObject* target, IDirect3DDevice7** device);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override;
    HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                  DWORD stencil) override;
    HRESULT SetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT GetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                          DWORD flags) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;

private:
    friend class ComObject<Direct3DDeviceObject, IDirect3DDevice7>;
    Direct3DDeviceObject(IDirect3D7* direct3D, DirectDrawSurfaceObject* target);
    ~Direct3DDeviceObject();

    Direct3DDeviceObject(const Direct3DDeviceObject&) = delete;
    Direct3DDeviceObject& operator=(const Direct3DDeviceObject&) = delete;

    // Why the surface cannot be drawn into, or DD_OK.
    static HRESULT CheckTarget(DirectDrawSurfaceObject* surface);
    void SetDefaultStates();
    HRESULT ChangeScene(DDrawCall call, bool begin);
    void FullViewportLocked();

    IDirect3D7* const mDirect3D;
    DirectDrawSurfaceObject* mTarget;
    DirectDrawSurfaceObject* mTextures[kStageCount] = {};
    D3DVIEWPORT7 mViewport = {};
    bool mInScene = false;
    DWORD mRenderStates[kRenderStateCount] = {};
    DWORD mStageStates[kStageCount][kStageStateCount] = {};
};

} // namespace Platform
