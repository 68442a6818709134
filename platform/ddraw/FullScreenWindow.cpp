/*
 * Holds at most one window as full screen, with a flag for a leave that is still owed; taking
 * exclusive mode again clears the flag.
 */
#include "platform/ddraw/FullScreenWindow.h"

#include "platform/ddraw/PresentWindow.h"

namespace Platform
{

void FullScreenWindow::ExclusiveTaken(HWND window)
{
    // Another window is taking over, so the old one goes back first, while mWindow still names it.
    if (mWindow != nullptr && mWindow != window)
    {
        Leave();
    }
    mWindow = window;
    mLeavePending = false;
    SetPresentFullScreen(window, true);
}

void FullScreenWindow::ExclusiveEnded(HWND window)
{
    // An end reported for a window not held here changes nothing.
    if (window != nullptr && window == mWindow)
    {
        mLeavePending = true;
    }
}

void FullScreenWindow::WindowedPrimaryMade()
{
    if (mLeavePending)
    {
        Leave();
    }
}

void FullScreenWindow::Forget()
{
    mWindow = nullptr;
    mLeavePending = false;
}

void FullScreenWindow::Leave()
{
    SetPresentFullScreen(mWindow, false);
    mWindow = nullptr;
    mLeavePending = false;
}

FullScreenWindow& GetFullScreenWindow()
{
    static FullScreenWindow* const window = new FullScreenWindow();
    return *window;
}

} // namespace Platform
