#pragma once
// The SDL side of icons: a window's icon handed to SDL, and what tests read
// back.

#include <vector>

#include "platform/win32/Icon.h"

struct SDL_Window;

namespace Platform
{

// False for an icon that is not alive or no SDL window.
bool ShowIconInSDLWindow(SDL_Window* sdl, HICON icon);
// Copies a live icon's picture; false for anything else.
bool GetIconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& pixels);
// The icon last handed to the window's SDL window, or null.
HICON GetSDLWindowIcon(HWND hwnd);

} // namespace Platform
