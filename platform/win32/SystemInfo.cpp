/*
 * Answers desktop queries from SDL's first display, with fixed values where SDL offers none or
 * video cannot start. Size queries go through DisplayBounds, which starts video on demand, so even
 * a plain metrics call may initialise it. NoteInput and GetLastInputInfo share two atomics and can
 * be used from different threads without a lock.
 */
#include "platform/win32/SystemInfo.h"

#include <SDL.h>
#include <atomic>

#include "platform/win32/Clock.h"
#include "platform/win32/internal/InputActivity.h"
#include "platform/win32/internal/WindowBridge.h"

namespace
{

constexpr int kFallbackWidth = 800;
constexpr int kFallbackHeight = 600;
constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickSize = 4;
constexpr int kCursorSize = 32;
// What the desktop's screen saver waits, when asked; Linux desktops do not
// tell, and SDL holds the screen saver off while we run anyway.
constexpr int kScreenSaveTimeoutSeconds = 600;

std::atomic<bool> gHaveInput{false};
std::atomic<DWORD> gLastInput{0};

// Reports false for an empty rectangle as well as for an SDL error, so callers fall back instead
// of working with a zero size.
bool DisplayBounds(SDL_Rect& bounds, bool usable)
{
    if (!Platform::EnsureVideo())
    {
        return false;
    }
    const int result = usable ? SDL_GetDisplayUsableBounds(0, &bounds) : SDL_GetDisplayBounds(0, &bounds);
    return result == 0 && bounds.w > 0 && bounds.h > 0;
}

RECT WorkArea()
{
    SDL_Rect bounds = {};
    if (!DisplayBounds(bounds, true))
    {
        return {0, 0, kFallbackWidth, kFallbackHeight};
    }
    // Turns position and size into edges: x 0, y 40, 1920 by 1040 becomes {0, 40, 1920, 1080}.
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

} // namespace

namespace Platform
{

void NoteInput()
{
    // The time is stored before the flag, so a reader that sees the flag set also finds a valid
    // time.
    gLastInput.store(timeGetTime());
    gHaveInput.store(true);
}

} // namespace Platform

int GetSystemMetrics(int index)
{
    switch (index)
    {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    {
        SDL_Rect bounds = {};
        if (!DisplayBounds(bounds, false))
        {
            return index == SM_CXSCREEN ? kFallbackWidth : kFallbackHeight;
        }
        return index == SM_CXSCREEN ? bounds.w : bounds.h;
    }
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    {
        const RECT area = WorkArea();
        return index == SM_CXFULLSCREEN ? int(area.right - area.left) : int(area.bottom - area.top);
    }
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleClickSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kCursorSize;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT)
{
    switch (action)
    {
    case SPI_GETWORKAREA:
        if (data == nullptr)
        {
            return FALSE;
        }
        *static_cast<RECT*>(data) = WorkArea();
        return TRUE;
    // Asks whether video is running rather than starting it; without video the answer is FALSE.
    case SPI_GETSCREENSAVEACTIVE:
        if (data == nullptr)
        {
            return FALSE;
        }
        *static_cast<BOOL*>(data) =
            (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsScreenSaverEnabled() == SDL_TRUE) ? TRUE : FALSE;
        return TRUE;
    case SPI_GETSCREENSAVERRUNNING:
        if (data == nullptr)
        {
            return FALSE;
        }
        *static_cast<BOOL*>(data) = FALSE;
        return TRUE;
    case SPI_GETSCREENSAVETIMEOUT:
        if (data == nullptr)
        {
            return FALSE;
        }
        *static_cast<int*>(data) = kScreenSaveTimeoutSeconds;
        return TRUE;
    case SPI_SETSCREENSAVERRUNNING:
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL GetLastInputInfo(LASTINPUTINFO* info)
{
    // The caller must set cbSize beforehand; any other size is refused and the structure left
    // untouched.
    if (info == nullptr || info->cbSize != sizeof(LASTINPUTINFO))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With no input noted yet, the moment of this query is recorded as the last input, so idle
    // time counts from here.
    if (!gHaveInput.load())
    {
        Platform::NoteInput();
    }
    info->dwTime = gLastInput.load();
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return kDoubleClickMs;
}
