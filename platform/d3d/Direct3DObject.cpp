/*
 * Hands out the Direct3D object of a DirectDraw object and creates devices from it. QueryDirect3D
 * is the way in and CreateDevice leads on to Direct3DDeviceObject::Create. Each device references
 * this object, which in turn references DirectDraw, so the chain stays alive until the last device
 * is gone.
 */
#include "platform/d3d/Direct3DObject.h"

#include "platform/d3d/DeviceCalls.h"
#include "platform/d3d/Direct3DDeviceObject.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"

namespace Platform
{

namespace
{

// The hardware, transform and lighting, and RGB kinds are all accepted and all lead to the same
// device class.
bool IsKnownDeviceKind(REFIID kind)
{
    return kind == IID_IDirect3DHALDevice || kind == IID_IDirect3DTnLHalDevice ||
           kind == IID_IDirect3DRGBDevice;
}

} // namespace

HRESULT QueryDirect3D(IDirectDraw7* directDraw, REFIID iid, void** object)
{
    // An unavailable Direct3D answers just like an unknown interface, and *object is left
    // unwritten in both cases.
    if (iid != IID_IDirect3D7 || !GetDDrawHardware().IsDirect3DAvailable())
    {
        return E_NOINTERFACE;
    }
    *object = static_cast<IDirect3D7*>(Direct3DObject::Create(directDraw));
    return S_OK;
}

Direct3DObject* Direct3DObject::Create(IDirectDraw7* directDraw)
{
    return new Direct3DObject(directDraw);
}

Direct3DObject::Direct3DObject(IDirectDraw7* directDraw) : mDirectDraw(directDraw)
{
    // Given back in the destructor; it keeps DirectDraw alive even if the application releases its
    // own reference first.
    mDirectDraw->AddRef();
    GetDDrawHardware().CountDirect3D(1);
}

Direct3DObject::~Direct3DObject()
{
    mDirectDraw->Release();
    GetDDrawHardware().CountDirect3D(-1);
}

HRESULT Direct3DObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid != IID_IDirect3D7 && iid != IID_IUnknown)
    {
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IDirect3D7*>(this);
    return S_OK;
}

HRESULT Direct3DObject::CreateDevice(REFIID deviceKind, IDirectDrawSurface7* target,
                                     IDirect3DDevice7** device)
{
    if (device == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *device = nullptr;
    HRESULT result = D3D_OK;
    // Comes after *device is cleared, so a call ended here still leaves the caller with null.
    if (FailsAsQueued(DDrawCall::CreateDevice, &result))
    {
        return result;
    }
    DirectDrawSurfaceObject* const surface = DirectDrawSurfaceObject::FromInterface(target);
    // The device kind is judged before the target, so when both are wrong the result is
    // DDERR_INVALIDPARAMS.
    if (!IsKnownDeviceKind(deviceKind))
    {
        result = DDERR_INVALIDPARAMS;
    }
    else if (surface == nullptr)
    {
        result = DDERR_INVALIDOBJECT;
    }
    else
    {
        // The new device takes its own references to this object and the surface. Its target
        // checks decide the result, and *device stays null if they fail.
        result = Direct3DDeviceObject::Create(this, surface, device);
    }
    LogDeviceCall(DDrawCall::CreateDevice, result, target);
    return result;
}

HRESULT Direct3DObject::EnumZBufferFormats(REFIID deviceKind, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                           LPVOID /*context*/)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::EnumZBufferFormats, &result))
    {
        return result;
    }
    // The arguments are still checked although the callback is never called; valid ones give
    // D3D_OK with nothing listed.
    if (callback == nullptr || !IsKnownDeviceKind(deviceKind))
    {
        result = DDERR_INVALIDPARAMS;
    }
    // The device draws without depth: there are no depth formats to offer.
    LogDeviceCall(DDrawCall::EnumZBufferFormats, result);
    return result;
}

HRESULT Direct3DObject::EvictManagedTextures()
{
    // Managed textures live in system memory; there is nothing to evict.
    return D3D_OK;
}

} // namespace Platform
