#pragma once
// What presentation needs of the window system: the SDL window behind a
// handle, where its client area lies on the desktop, the desktop's size,
// and full screen.

#include "platform/gdi/GdiTypes.h"
#include "platform/win32/Win32Types.h"

struct SDL_Window;

namespace Platform
{

// Null for a handle without an SDL window. Main thread only.
SDL_Window* FindPresentWindow(HWND window);

// The client area in desktop coordinates; false when the handle is not a
// window. Any thread.
bool GetPresentArea(HWND window, RECT* area);

// The desktop's size as the rest of the program sees it.
void GetDesktopSize(int* width, int* height);

// Puts the window into SDL's desktop full screen or takes it out. Main
// thread only.
void SetPresentFullScreen(HWND window, bool on);

} // namespace Platform
