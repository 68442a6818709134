#pragma once
// Icons made from pixels, for the window's icon (WM_SETICON). The program
// has no icon resources the system could read, so it makes its own.

#include <cstdint>

#include "platform/win32/Window.h"

// WM_SETICON and WM_GETICON: which of the window's two icons.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// An icon of width x height pixels, 0xAARRGGBB, rows from the top; the
// pixels are copied. Null for no pixels or a size of 0. Destroy it once no
// window shows it.
HICON CreateIconFromPixels(int width, int height, const uint32_t* pixels);
// Only icons from CreateIconFromPixels; FALSE for anything else.
BOOL DestroyIcon(HICON icon);
