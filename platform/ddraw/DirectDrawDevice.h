#pragma once
// What a DirectDraw object knows of the display, shared with the surfaces it
// made (they may outlive it): the cooperative level, the window, the display
// mode and the primary surface. Guarded by the surface memory lock.

#include "platform/ddraw/DDraw.h"

namespace Platform
{

class DirectDrawSurfaceObject;

class DirectDrawDevice
{
public:
    bool mLevelSet = false;
    bool mExclusive = false;
    HWND mWindow = nullptr;
    bool mModeSet = false;
    int mModeWidth = 0;
    int mModeHeight = 0;
    DDPIXELFORMAT mModeFormat = {};
    // Not owned; cleared by the primary when it goes.
    DirectDrawSurfaceObject* mPrimary = nullptr;
};

} // namespace Platform
