#pragma once
// The Direct3D object of a DirectDraw object: makes software devices that
// draw into the DirectDraw object's surfaces. It holds a reference to its
// DirectDraw object for its whole life.

#include "platform/d3d/D3D.h"
#include "platform/ddraw/ComObject.h"

namespace Platform
{

// The DirectDraw object's answer to IID_IDirect3D7 (its query hook): a new
// Direct3D object, or E_NOINTERFACE when the hardware has no 3D.
HRESULT QueryDirect3D(IDirectDraw7* directDraw, REFIID iid, void** object);

class Direct3DObject final : public ComObject<Direct3DObject, IDirect3D7>
{
public:
    // One reference for the caller.
    static Direct3DObject* Create(IDirectDraw7* directDraw);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT CreateDevice(REFIID deviceKind, IDirectDrawSurface7* target, IDirect3DDevice7** device) override;
    HRESULT EnumZBufferFormats(REFIID deviceKind, LPD3DENUMPIXELFORMATSCALLBACK callback,
                               LPVOID context) override;
    HRESULT EvictManagedTextures() override;

private:
    friend class ComObject<Direct3DObject, IDirect3D7>;
    explicit Direct3DObject(IDirectDraw7* directDraw);
    ~Direct3DObject();

    Direct3DObject(const Direct3DObject&) = delete;
    Direct3DObject& operator=(const Direct3DObject&) = delete;

    IDirectDraw7* const mDirectDraw;
};

} // namespace Platform
