#pragma once
// Full screen for the window that takes exclusive mode: SDL's desktop full
// screen, never a change of the desktop's mode. Leaving is put off until a
// windowed primary is made, so rebuilding the full-screen display (exclusive
// mode ended, then taken again at once) does not flicker out of full screen
// and back.
//
// Main thread only; called without the surface memory lock.

#include "platform/win32/Win32Types.h"

namespace Platform
{

class FullScreenWindow
{
public:
    void ExclusiveTaken(HWND window);
    void ExclusiveEnded(HWND window);
    void WindowedPrimaryMade();
    // Forgets the window without touching it (a fresh start for tests).
    void Forget();

private:
    void Leave();

    HWND mWindow = nullptr;
    bool mLeavePending = false;
};

FullScreenWindow& GetFullScreenWindow();

} // namespace Platform
