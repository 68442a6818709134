#pragma once
// The call log of the Direct3D objects, which name surfaces by their
// version 7 interface.

#include "platform/ddraw/DDrawHardware.h"

namespace Platform
{

void LogDeviceCall(DDrawCall call, HRESULT result, IDirectDrawSurface7* surface = nullptr, DWORD flags = 0);

} // namespace Platform
