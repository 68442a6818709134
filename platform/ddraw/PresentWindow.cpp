/*
 * Passes presentation's questions and full-screen requests on to the window layer, turning null
 * handles away first.
 */
#include "platform/ddraw/PresentWindow.h"

#include "platform/win32/SystemInfo.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/WindowBridge.h"

namespace Platform
{

SDL_Window* FindPresentWindow(HWND window)
{
    return window != nullptr ? GetSDLWindow(window) : nullptr;
}

bool GetPresentArea(HWND window, RECT* area)
{
    if (window == nullptr)
    {
        return false;
    }
    RECT client;
    POINT origin = {0, 0};
    // On failure *area is not written.
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin))
    {
        return false;
    }
    area->left = origin.x;
    area->top = origin.y;
    // The client size is added to its desktop origin: 800 x 600 at (100, 50) gives right 900 and
    // bottom 650.
    area->right = origin.x + (client.right - client.left);
    area->bottom = origin.y + (client.bottom - client.top);
    return true;
}

void GetDesktopSize(int* width, int* height)
{
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

void SetPresentFullScreen(HWND window, bool on)
{
    if (window != nullptr)
    {
        SetFullScreen(window, on);
    }
}

} // namespace Platform
