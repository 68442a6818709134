#pragma once
// Shows the primary surface. The primary is an in-memory virtual screen; a
// presenter puts the window's part of it (or, in full screen, all of it,
// scaled to the window) in front of the player. Two backends: SDL with the
// software renderer, and one that keeps the last picture in memory for tests
// and headless runs. KESTROVA_PRESENTER=sdl|memory chooses; without it SDL
// is used when there is a display.
//
// Presenters are called on the main thread only.

#include "platform/ddraw/DDraw.h"

namespace Platform
{

struct PresentFrame
{
    // The window shown in; may be null (no window known).
    HWND window;
    // The picture's size and format: 16 or 32 bits, masks as in a surface.
    int width;
    int height;
    DDPIXELFORMAT format;
    // Where the picture sits on the desktop.
    int screenX;
    int screenY;
    // Full screen: the picture is scaled to the whole window.
    bool fullScreen;
};

class Presenter
{
public:
    virtual ~Presenter() = default;

    // The desktop the primary surface of a window stands for.
    virtual void GetDesktopSize(int* width, int* height) = 0;
    // The monitor's refresh in Hz, 0 when unknown.
    virtual DWORD GetRefreshRate() = 0;

    // Memory for the next picture, rows `pitch` bytes apart, or null when it
    // cannot be shown (no window, a format it does not show). Every byte of
    // the picture holds the picture before EndFrame: a row already right
    // may be left as it was.
    virtual void* BeginFrame(const PresentFrame& frame, int* pitch) = 0;
    // Shows the picture written since BeginFrame returned memory. Only rows
    // changedTop to changedBottom (exclusive) differ from what that memory
    // held before; the band is empty when nothing changed.
    virtual void EndFrame(int changedTop, int changedBottom) = 0;
};

// The presenter in use: the installed one, else the one chosen from the
// environment (made on first use).
Presenter* GetPresenter();

} // namespace Platform
