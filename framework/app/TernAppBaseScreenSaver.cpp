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

bool TernAppBase::ScreenSaverInputHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    (void)lParam;
    // Once the screen saver is ending its close goes the ordinary way.
    if (mScreenSaverEnding)
    {
        return false;
    }
    // A window that loses the activation because the monitor powered down
    // stays up.
    const bool afterMonitorPower = mMonitorPowerSeen && timeGetTime() - mMonitorPowerTime < 1000u;
    bool end = false;
    bool consume = false;

    switch (message)
    {
    case WM_CREATE:
        GetCursorPos(&mScreenSaverMousePos);
        mScreenSaverMouseMoves = 0;
        return false;

    case WM_SYSCOMMAND:
    {
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_CLOSE ||
            command == SC_SCREENSAVE)
        {
            *result = 0;
            return true;
        }
        return false;
    }

    case WM_MOUSEMOVE:
    {
        if (afterMonitorPower)
        {
            return false;
        }
        POINT point = {0, 0};
        GetCursorPos(&point);
        if (point.x == mScreenSaverMousePos.x && point.y == mScreenSaverMousePos.y)
        {
            return false;
        }
        mScreenSaverMousePos = point;
        ++mScreenSaverMouseMoves;
        if (mScreenSaverMouseMoves <= 3)
        {
            *result = 0;
            return true;
        }
        end = true;
        break;
    }

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        end = wParam == 0 && !afterMonitorPower;
        break;

    case WM_CLOSE:
        end = true;
        break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        end = true;
        consume = true;
        break;

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        end = !afterMonitorPower;
        consume = end;
        break;

    default:
        break;
    }

    if (!end)
    {
        return false;
    }
    // No password check here: the desktop's own locker guards the session.
    mScreenSaverEnding = true;
    if (message != WM_CLOSE)
    {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    if (consume)
    {
        *result = 0;
        return true;
    }
    return false;
}

} // namespace Tern
