#pragma once
// The message pump's side of the queue: SDL's events become messages here,
// input is posted with its time and position, and tests reset it all.

#include "platform/win32/Messages.h"

namespace Platform
{

// A message stamped with the current time and cursor position.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Appends a message made by the pump, with its time and position.
void PostInputMessage(const MSG& msg);
// Turns waiting SDL events into messages. PeekMessageA does this first.
void PumpEvents();

// SIGTERM and SIGINT become WM_ENDSESSION (wParam TRUE) to every top-level
// window at the next pump. Installed with the first window; safe to call
// again.
void InstallEndSessionSignals();
// What the signal handler does: only sets a flag. Tests call it directly.
void RequestEndSession();

// Drops a destroyed window's queued messages and timers.
void ForgetWindowMessages(HWND hwnd);

// Drops every queued message, timer, paint request and quit flag (tests).
void ResetMessageQueue();

// Shows what changed on screen; the pump calls it after reading the system's
// events. The display registers it when it makes its screen.
typedef bool (*PresentHook)();
void SetPresentHook(PresentHook hook);

} // namespace Platform
