/*
 * Passes a call to the DirectDraw log only while logging is on, naming the surface by its own
 * object, or null if none is found.
 */
#include "platform/d3d/DeviceCalls.h"

#include "platform/ddraw/DirectDrawSurfaceObject.h"

namespace Platform
{

void LogDeviceCall(DDrawCall call, HRESULT result, IDirectDrawSurface7* surface, DWORD flags)
{
    if (!GetDDrawHardware().IsCallLogging())
    {
        return;
    }
    DirectDrawSurfaceObject* const ours = DirectDrawSurfaceObject::FromInterface(surface);
    LogDDrawCall(call, result, ours != nullptr ? ours->AsSurface() : nullptr, flags);
}

} // namespace Platform
