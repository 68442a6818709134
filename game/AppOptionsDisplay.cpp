/*
 * Passes each dialog call straight on: window state and the current 3D state through g2DPopC, 3D
 * support and switching through the application object.
 */
#include "game/AppOptionsDisplay.h"

#include "engine/layer/zn2DPopC.h"
#include "framework/app/TernAppBase.h"

bool AppOptionsDisplay::Is3DOn()
{
    return g2DPopC.Is3DAccelerated();
}

bool AppOptionsDisplay::Is3DSupported()
{
    return mApp.Is3DSupported();
}

void AppOptionsDisplay::Set3D(bool on)
{
    mApp.Set3DAcceleration(on, false);
}

bool AppOptionsDisplay::IsWindowed()
{
    return g2DPopC.IsWindowed();
}

void AppOptionsDisplay::SetWindowed(bool windowed)
{
    g2DPopC.SetWindowed(windowed);
}
