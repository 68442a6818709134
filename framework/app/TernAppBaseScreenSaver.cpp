// The input hook of screen-saver mode: the first few mouse moves are
// forgiven, then a move, a key, a click or losing the activation closes the
// window.

#include "framework/app/TernAppBase.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace Tern
{

namespace
{

// The system commands that would take the screen saver's window away.
bool IsSwitchAwayCommand(WPARAM wParam)
{
    const WPARAM command = wParam & 0xFFF0;
    return command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_CLOSE ||
           command == SC_SCREENSAVE;
}

} // namespace

bool TernAppBase::ScreenSaverInputHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    (void)lParam;
    // Once the screen saver is ending its close goes the ordinary way.
    if (mScreenSaverEnding)
    {
        return false;
    }
    const ScreenSaverAction action = ScreenSaverActionFor(message, wParam);
    if (action == ScreenSaverAction::End || action == ScreenSaverAction::EndSwallowed)
    {
        // No password check here: the desktop's own locker guards the session.
        mScreenSaverEnding = true;
        if (message != WM_CLOSE)
        {
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        }
    }
    if (action == ScreenSaverAction::Swallow || action == ScreenSaverAction::EndSwallowed)
    {
        *result = 0;
        return true;
    }
    return false;
}

TernAppBase::ScreenSaverAction TernAppBase::ScreenSaverActionFor(UINT message, WPARAM wParam)
{
    // A window that loses the activation because the monitor powered down
    // stays up.
    const bool afterMonitorPower = mMonitorPowerSeen && timeGetTime() - mMonitorPowerTime < 1000u;
    switch (message)
    {
    case WM_CREATE:
        GetCursorPos(&mScreenSaverMousePos);
        mScreenSaverMouseMoves = 0;
        return ScreenSaverAction::Pass;
    case WM_SYSCOMMAND:
        return IsSwitchAwayCommand(wParam) ? ScreenSaverAction::Swallow : ScreenSaverAction::Pass;
    case WM_MOUSEMOVE:
        return afterMonitorPower ? ScreenSaverAction::Pass : ScreenSaverMouseMoved();
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        return wParam == 0 && !afterMonitorPower ? ScreenSaverAction::End : ScreenSaverAction::Pass;
    case WM_CLOSE:
        return ScreenSaverAction::End;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return ScreenSaverAction::EndSwallowed;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return afterMonitorPower ? ScreenSaverAction::Pass : ScreenSaverAction::EndSwallowed;
    default:
        return ScreenSaverAction::Pass;
    }
}

// The first three moves to a new place are forgiven; the fourth ends it.
TernAppBase::ScreenSaverAction TernAppBase::ScreenSaverMouseMoved()
{
    POINT point = {0, 0};
    GetCursorPos(&point);
    if (point.x == mScreenSaverMousePos.x && point.y == mScreenSaverMousePos.y)
    {
        return ScreenSaverAction::Pass;
    }
    mScreenSaverMousePos = point;
    ++mScreenSaverMouseMoves;
    return mScreenSaverMouseMoves <= 3 ? ScreenSaverAction::Swallow : ScreenSaverAction::End;
}

} // namespace Tern
