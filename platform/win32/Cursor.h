#pragma once
// Mouse cursors and the cursor position.
//
// The position is kept by the message pump from SDL's motion events, in
// desktop coordinates, and read without SDL: any thread may call
// GetCursorPos. ShowCursor and SetCursor may be called from any thread: off
// the pump's thread they only change what is wanted, and the next pump shows
// it. Everything else here is for the thread that runs the pump.

#include "platform/win32/Window.h"

inline LPCSTR const IDC_ARROW = reinterpret_cast<LPCSTR>(uintptr_t(32512));
inline LPCSTR const IDC_IBEAM = reinterpret_cast<LPCSTR>(uintptr_t(32513));
inline LPCSTR const IDC_WAIT = reinterpret_cast<LPCSTR>(uintptr_t(32514));
inline LPCSTR const IDC_CROSS = reinterpret_cast<LPCSTR>(uintptr_t(32515));
inline LPCSTR const IDC_SIZEALL = reinterpret_cast<LPCSTR>(uintptr_t(32646));
inline LPCSTR const IDC_NO = reinterpret_cast<LPCSTR>(uintptr_t(32648));
inline LPCSTR const IDC_HAND = reinterpret_cast<LPCSTR>(uintptr_t(32649));
inline LPCSTR const IDI_APPLICATION = reinterpret_cast<LPCSTR>(uintptr_t(32512));

// The system's cursors by IDC_ id (instance null); null for anything else:
// the program has no cursor resources. The handles live for the whole run.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Icons come from the desktop's own files, not from resources: always null.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);

// A monochrome cursor from two planes of width x height bits, rows of
// (width + 15) / 16 * 2 bytes, most significant bit first. As on Windows:
// AND 1 XOR 0 shows the screen, 0 0 black, 0 1 white, 1 1 the screen
// inverted. The width must be a multiple of 8 and at most 64.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane);
// Not for system cursors. A cursor still in use shows the arrow instead.
BOOL DestroyCursor(HCURSOR cursor);

// Null hides the cursor. Returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display count: the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Keeps the pointer inside the rectangle (desktop coordinates) while it is
// over one of our windows; null frees it.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
