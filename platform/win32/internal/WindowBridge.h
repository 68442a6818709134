#pragma once
// What the message pump, the presenters and tests know of a window beyond the
// Windows calls: its SDL window, what SDL reported about it, and the calls
// that make video ready and switch full screen.

#include <cstdint>
#include <string>

#include "platform/win32/Window.h"

struct SDL_Window;

namespace Platform
{

// Runs the window's procedure; 0 for an invalid window. The procedure runs
// without any lock held, so it may create, destroy and message windows.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Brings SDL's video up once (no SDL signal handlers; the pump has its own).
// False when there is no video driver at all.
bool EnsureVideo();

// What the pump learns from SDL about a window; each posts the message
// Windows would send when the state really changes.
void NoteWindowMoved(HWND hwnd, int x, int y);
void NoteWindowMinimized(HWND hwnd, bool minimized);
void NoteWindowFocus(HWND hwnd, bool gained);
void NoteMouseOver(HWND hwnd);
HWND GetMouseOverWindow();
bool WantsDoubleClicks(HWND hwnd);
// Windows needing WM_PAINT (visible, not minimised, invalidated); the first
// one matching the filter, which PM_REMOVE validates.
HWND FindWindowToPaint(HWND filter, bool validate);
// Every top-level window, in creation order.
int GetTopLevelWindows(HWND* out, int capacity);

// The SDL window behind a handle; null for a hidden message window, an
// invalid handle or a window that has not been shown yet.
SDL_Window* GetSDLWindow(HWND hwnd);
// The handle whose SDL window has this SDL id, or null.
HWND FindWindowBySDLId(uint32_t windowId);

// Full screen never changes the desktop mode: SDL's desktop full screen,
// the client scaled to the window's size (800 x 600 for the game).
void SetFullScreen(HWND hwnd, bool on);
bool IsFullScreen(HWND hwnd);

// WM_SETICON's default: keeps the icon as the small or big one (returns the
// one it replaces) and shows the big one, else the small one, in the SDL
// window.
HICON SetWindowIcon(HWND hwnd, WPARAM which, HICON icon);
// WM_GETICON's default.
HICON GetWindowIcon(HWND hwnd, WPARAM which);

// Every live window (tests and the message pump).
int GetWindowCount();

// The SDL side of the Windows calls. Each takes a null window as one that
// has nothing to show yet, and titles in Windows-1252.
struct WindowObject;
// Makes the hidden SDL window the bookkeeping describes and records it; false
// when SDL cannot.
bool OpenSDLWindow(WindowObject& window);
void CloseSDLWindow(SDL_Window* sdl);
void HideSDLWindow(SDL_Window* sdl);
void ShowSDLWindow(SDL_Window* sdl);
void MinimizeSDLWindow(SDL_Window* sdl);
// Shows it and takes it out of the minimised state.
void RestoreSDLWindow(SDL_Window* sdl);
void RaiseSDLWindow(SDL_Window* sdl);
void SetSDLWindowTopmost(SDL_Window* sdl, bool topmost);
// Follows the window's new size, position or both; full screen keeps its own.
void ApplySDLWindowMove(const WindowObject& window, bool sized, bool moved);
void SetSDLWindowTitle(SDL_Window* sdl, const std::string& title);
// Keeps mouse events coming while a button is held outside the window; a
// no-op before video is up.
void CaptureSDLMouse(bool on);

} // namespace Platform
