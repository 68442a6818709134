#pragma once
// The message queue of the program's one window thread: posted messages,
// messages made from SDL events by the pump, WM_PAINT for invalidated windows
// and WM_TIMER from SetTimer. As on Windows, WM_PAINT and WM_TIMER are made
// only when no other matching message waits, and a timer that fell behind
// gives one WM_TIMER, not one per missed period. A window gets one WM_PAINT
// per invalidation: taking it with PM_REMOVE validates the window, so a
// procedure that paints nothing cannot keep the queue busy. Mouse moves not
// yet taken merge into the newest one.
//
// PeekMessageA and GetMessageA pump SDL and must run on the thread that made
// the windows; PostMessageA, SendMessageA and PostQuitMessage may be called
// from any thread.

#include "platform/win32/Window.h"

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    // For key messages from the pump: the character TranslateMessage makes
    // of the key, worked out with the key state at the time of the key.
    DWORD lPrivate;
};
typedef MSG* LPMSG;

// Message ids.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_SYSCOMMAND commands (the low four bits are the system's own).
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Mouse message key flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// WM_SETCURSOR hit-test code.
constexpr LPARAM HTCLIENT = 1;

// Key message flags, in the high word of lParam.
constexpr WORD KF_EXTENDED = 0x0100;
constexpr WORD KF_ALTDOWN = 0x2000;
constexpr WORD KF_REPEAT = 0x4000;
constexpr WORD KF_UP = 0x8000;

// PeekMessageA.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(intptr_t(0xFFFF));

constexpr WORD LOWORD(uintptr_t value)
{
    return WORD(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value)
{
    return WORD((value >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return LPARAM(DWORD(low) | (DWORD(high) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return WPARAM(DWORD(low) | (DWORD(high) << 16));
}
// Mouse coordinates are signed 16-bit: left of or above the client they are
// negative.
constexpr int GET_X_LPARAM(LPARAM lParam)
{
    return int(int16_t(LOWORD(uintptr_t(lParam))));
}
constexpr int GET_Y_LPARAM(LPARAM lParam)
{
    return int(int16_t(HIWORD(uintptr_t(lParam))));
}
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wParam)
{
    return int(int16_t(HIWORD(wParam)));
}

typedef void(CALLBACK* TIMERPROC)(HWND hwnd, UINT message, uintptr_t id, DWORD time);
typedef uintptr_t UINT_PTR;

// hwnd null takes any window's messages and the thread's own; msgMin and
// msgMax 0 take every message.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags);
// Waits until a message comes. FALSE for WM_QUIT, -1 for a null msg.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax);
// Key downs make their character messages: WM_CHAR for Backspace (8), Tab
// (9), Return (13), Esc (27) and Ctrl+letter (1-26), WM_SYSCHAR for a key
// pressed with Alt. Printable text comes from the keyboard's text input as
// WM_CHAR in Windows-1252, already in the queue behind its key.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// Any thread. HWND_BROADCAST posts to every top-level window of this
// program and, for a message tied to a single-instance mutex (below), sends
// the notice to the process that holds the mutex.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// On the window thread: calls the window's procedure at once; 0 for an
// invalid window. Any other thread: posts the message and returns 0 without
// waiting, so the next pump delivers it.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// A null window gets a fresh id. A timer set again with its id restarts.
// The message comes every elapse ms (at least USER_TIMER_MINIMUM), on the
// installed clock.
constexpr UINT USER_TIMER_MINIMUM = 10;
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Milliseconds of the clock when the last message was retrieved, and the
// cursor position then.
LONG GetMessageTime();
DWORD GetMessagePos();

namespace Platform
{

// Ties a registered message to a single-instance mutex: broadcasting the
// message notifies the holder of mutexName, and while this process holds
// mutex (a CreateMutexA handle), a notice arriving here is posted as the
// message to every top-level window.
void SetInstanceNotice(UINT message, HANDLE mutex, LPCSTR mutexName);

} // namespace Platform
