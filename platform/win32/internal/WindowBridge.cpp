/*
 * Keeps the window table and SDL's windows in step. What SDL reports comes in through the Note
 * functions, which update the WindowObject and post messages or change the active window; what the
 * program asks for goes out through the functions that take an SDL_Window or a WindowObject.
 * Lookups hold table.lock just for the table work and release it before posting, calling SDL or
 * running a window procedure, because that code may need the same std::mutex, which a thread
 * cannot take twice. EnsureVideo belongs before OpenSDLWindow, so that its hints are set when
 * video starts.
 */
#include "platform/win32/internal/WindowBridge.h"

#include <SDL.h>

#include "platform/win32/Messages.h"
#include "platform/win32/StartupTrace.h"
#include "platform/win32/Windows1252.h"
#include "platform/win32/internal/IconBridge.h"
#include "platform/win32/internal/WindowTable.h"

namespace Platform
{

namespace
{

bool WantsFullScreen(const WindowObject& window)
{
    return window.fullScreen;
}

bool HasNoFrame(const WindowObject& window)
{
    // Frameless only when none of the bits is set. WS_CAPTION is itself WS_BORDER and WS_DLGFRAME
    // together, so either one alone already counts as a frame.
    return (window.style & (WS_CAPTION | WS_DLGFRAME | WS_BORDER | WS_THICKFRAME)) == 0;
}

bool StaysOnTop(const WindowObject& window)
{
    return (window.exStyle & WS_EX_TOPMOST) != 0;
}

// One test and the SDL flag it adds; OpenSDLWindow ORs together the flags of the rows that apply.
struct SDLWindowFlagRule
{
    bool (*applies)(const WindowObject& window);
    Uint32 flag;
};

// The SDL flags a new window gets beside hidden, one row per Windows style.
const SDLWindowFlagRule kSDLWindowFlagRules[] = {
    {WantsFullScreen, SDL_WINDOW_FULLSCREEN_DESKTOP},
    {HasNoFrame, SDL_WINDOW_BORDERLESS},
    {StaysOnTop, SDL_WINDOW_ALWAYS_ON_TOP},
};

// A window not shown yet has no SDL window to change.
void CallIfOpen(SDL_Window* sdl, void (*call)(SDL_Window*))
{
    if (sdl != nullptr)
    {
        call(sdl);
    }
}

// Puts the SDL window where the bookkeeping says, or in full screen.
void ApplySDLGeometry(const WindowObject& window)
{
    if (window.sdl == nullptr)
    {
        return;
    }
    if (window.fullScreen)
    {
        SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Full screen is left first, so that the size and position then apply to an ordinary window.
    SDL_SetWindowFullscreen(window.sdl, 0);
    SDL_SetWindowSize(window.sdl, window.width, window.height);
    SDL_SetWindowPosition(window.sdl, window.x, window.y);
}

} // namespace

// Starts SDL video once; later calls return true at once. False when SDL could not start it, and a
// later call then tries again.
bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    // Has to be set before SDL starts, when it would otherwise install its own SIGINT and SIGTERM
    // handlers; the pump turns those signals into WM_ENDSESSION.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window to the front is also a click, as on
    // the system this program was made for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return false;
    }
    Platform::StartupMark("video started");
    return true;
}

// Calls the window's procedure directly, without the queue, and returns its answer; 0 when the
// handle is unknown or has no procedure.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        // The scope ends the lock before proc runs: a procedure may call functions here that take
        // it again, which would deadlock.
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.windows.find(reinterpret_cast<uintptr_t>(hwnd));
        // A window being destroyed still gets its WM_DESTROY.
        if (found != table.windows.end())
        {
            proc = found->second->proc;
        }
    }
    if (proc == nullptr)
    {
        return 0;
    }
    return proc(hwnd, message, wParam, lParam);
}

// Records a move SDL reports and posts WM_MOVE. A report equal to the stored position is dropped,
// so a move the table already holds makes no second message.
void NoteWindowMoved(HWND hwnd, int x, int y)
{
    WindowTable& table = GetWindowTable();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        // Full-screen and minimised windows keep their stored position, since what SDL reports for
        // them is not where the ordinary window belongs.
        if (window == nullptr || window->fullScreen || window->minimized ||
            (window->x == x && window->y == y))
        {
            return;
        }
        window->x = x;
        window->y = y;
    }
    PostToWindow(hwnd, WM_MOVE, 0, PackPoint(x, y));
}

// Posts WM_SIZE only when the state really changes, so repeated reports from SDL are harmless to
// the program's message flow.
void NoteWindowMinimized(HWND hwnd, bool minimized)
{
    WindowTable& table = GetWindowTable();
    int width = 0;
    int height = 0;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr || window->minimized == minimized)
        {
            return;
        }
        window->minimized = minimized;
        if (!minimized)
        {
            // FindWindowToPaint skips minimised windows, so a restored one is marked to be drawn
            // afresh.
            window->needsPaint = true;
        }
        // Copied under the lock for the message posted after it is released.
        width = window->width;
        height = window->height;
    }
    if (minimized)
    {
        PostToWindow(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    else
    {
        // Width goes in the low word and height in the high word: 800 by 600 gives 0x02580320.
        PostToWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(width), WORD(height)));
    }
}

void NoteWindowFocus(HWND hwnd, bool gained)
{
    if (gained)
    {
        Activate(hwnd);
        return;
    }
    // Only the window that is still active is deactivated. If the loss for one window arrives
    // after the gain for another, the newer one stays active.
    if (GetActiveWindow() == hwnd)
    {
        Activate(nullptr);
    }
}

void NoteMouseOver(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    // The handle is stored unchecked; GetMouseOverWindow checks it on reading, so a window that
    // has gone since reads as null.
    table.mouseOver = hwnd;
}

HWND GetMouseOverWindow()
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    return FindLocked(table, table.mouseOver) != nullptr ? table.mouseOver : nullptr;
}

bool WantsDoubleClicks(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr && (window->classStyle & CS_DBLCLKS) != 0;
}

// Returns the first window in table order that is visible, not minimised and waiting for paint, or
// null. A null filter accepts any window.
HWND FindWindowToPaint(HWND filter, bool validate)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    for (const auto& entry : table.windows)
    {
        WindowObject& window = *entry.second;
        const HWND hwnd = reinterpret_cast<HWND>(entry.first);
        if (window.destroying || !window.needsPaint || !window.visible || window.minimized)
        {
            continue;
        }
        if (filter != nullptr && filter != hwnd)
        {
            continue;
        }
        // Without validate the mark stays, and the next call finds the same window again; with it,
        // the next call moves on to another.
        if (validate)
        {
            window.needsPaint = false;
        }
        return hwnd;
    }
    return nullptr;
}

// Returns how many windows there are, not how many were written: with three windows and capacity
// 2, two handles are stored and 3 is returned. A null out just counts, as GetWindowCount does.
int GetTopLevelWindows(HWND* out, int capacity)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    int count = 0;
    for (const auto& entry : table.windows)
    {
        if (entry.second->destroying)
        {
            continue;
        }
        if (count < capacity && out != nullptr)
        {
            out[count] = reinterpret_cast<HWND>(entry.first);
        }
        ++count;
    }
    return count;
}

SDL_Window* GetSDLWindow(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr ? window->sdl : nullptr;
}

// Stores the icon for the given size and returns the one it replaces. SDL takes a single icon per
// window, so the big one is shown when there is one, else the small one.
HICON SetWindowIcon(HWND hwnd, WPARAM which, HICON icon)
{
    WindowTable& table = GetWindowTable();
    HICON previous = nullptr;
    HICON shown = nullptr;
    SDL_Window* sdl = nullptr;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        // which indexes icons, ICON_SMALL 0 or ICON_BIG 1; WPARAM is unsigned, so one comparison
        // covers the range.
        if (window == nullptr || which > ICON_BIG)
        {
            return nullptr;
        }
        previous = window->icons[which];
        window->icons[which] = icon;
        shown = window->icons[ICON_BIG] != nullptr ? window->icons[ICON_BIG] : window->icons[ICON_SMALL];
        sdl = window->sdl;
    }
    if (ShowIconInSDLWindow(sdl, shown))
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        // Looked up again because the window may have gone while the lock was free. sdlIcon
        // changes only after SDL was given the icon, so a failed attempt leaves the last one shown
        // on record.
        WindowObject* const window = FindLocked(table, hwnd);
        if (window != nullptr)
        {
            window->sdlIcon = shown;
        }
    }
    return previous;
}

HICON GetWindowIcon(HWND hwnd, WPARAM which)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr && which <= ICON_BIG ? window->icons[which] : nullptr;
}

HICON GetSDLWindowIcon(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr ? window->sdlIcon : nullptr;
}

HWND FindWindowBySDLId(uint32_t windowId)
{
    // SDL uses 0 for no window, so it must not match an entry whose sdlId is 0.
    if (windowId == 0)
    {
        return nullptr;
    }
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    for (const auto& entry : table.windows)
    {
        if (!entry.second->destroying && entry.second->sdlId == windowId)
        {
            return reinterpret_cast<HWND>(entry.first);
        }
    }
    return nullptr;
}

void SetFullScreen(HWND hwnd, bool on)
{
    WindowTable& table = GetWindowTable();
    // A copy taken under the lock, so that ApplySDLGeometry can call SDL after it is released.
    WindowObject snapshot;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr || window->fullScreen == on)
        {
            return;
        }
        window->fullScreen = on;
        if (on)
        {
            // The position becomes the screen's corner, and NoteWindowMoved leaves it alone while
            // fullScreen is set. Width and height are not touched here and are used again on
            // leaving.
            window->x = 0;
            window->y = 0;
        }
        window->needsPaint = true;
        snapshot = *window;
    }
    ApplySDLGeometry(snapshot);
}

bool IsFullScreen(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr && window->fullScreen;
}

int GetWindowCount()
{
    return GetTopLevelWindows(nullptr, 0);
}

// Creates the SDL window from the bookkeeping and stores its pointer and id in window. On false
// sdl is null. It takes no lock itself.
bool OpenSDLWindow(WindowObject& window)
{
    // Created hidden; ShowSDLWindow, MinimizeSDLWindow or RestoreSDLWindow makes it appear.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    for (const SDLWindowFlagRule& rule : kSDLWindowFlagRules)
    {
        if (rule.applies(window))
        {
            flags |= rule.flag;
        }
    }
    // Titles are kept in Windows-1252, while SDL expects UTF-8.
    const std::string title = Windows1252ToUtf8(window.title.c_str());
    window.sdl = SDL_CreateWindow(title.c_str(), window.x, window.y, window.width, window.height, flags);
    if (window.sdl == nullptr)
    {
        return false;
    }
    window.sdlId = SDL_GetWindowID(window.sdl);
    return true;
}

void CloseSDLWindow(SDL_Window* sdl)
{
    CallIfOpen(sdl, SDL_DestroyWindow);
}

void HideSDLWindow(SDL_Window* sdl)
{
    CallIfOpen(sdl, SDL_HideWindow);
}

void ShowSDLWindow(SDL_Window* sdl)
{
    CallIfOpen(sdl, SDL_ShowWindow);
}

void MinimizeSDLWindow(SDL_Window* sdl)
{
    CallIfOpen(sdl, SDL_ShowWindow);
    CallIfOpen(sdl, SDL_MinimizeWindow);
}

void RestoreSDLWindow(SDL_Window* sdl)
{
    // Restoring undoes a minimised or maximised state but does not reveal a hidden window, so it
    // is shown first.
    CallIfOpen(sdl, SDL_ShowWindow);
    CallIfOpen(sdl, SDL_RestoreWindow);
}

void RaiseSDLWindow(SDL_Window* sdl)
{
    CallIfOpen(sdl, SDL_RaiseWindow);
}

void SetSDLWindowTopmost(SDL_Window* sdl, bool topmost)
{
    if (sdl != nullptr)
    {
        SDL_SetWindowAlwaysOnTop(sdl, topmost ? SDL_TRUE : SDL_FALSE);
    }
}

// Passes on just the parts that changed. In full screen nothing is sent; ApplySDLGeometry applies
// the stored size and position when full screen ends.
void ApplySDLWindowMove(const WindowObject& window, bool sized, bool moved)
{
    if (window.sdl == nullptr || window.fullScreen)
    {
        return;
    }
    if (sized)
    {
        SDL_SetWindowSize(window.sdl, window.width, window.height);
    }
    if (moved)
    {
        SDL_SetWindowPosition(window.sdl, window.x, window.y);
    }
}

void SetSDLWindowTitle(SDL_Window* sdl, const std::string& title)
{
    if (sdl != nullptr)
    {
        SDL_SetWindowTitle(sdl, Windows1252ToUtf8(title.c_str()).c_str());
    }
}

void CaptureSDLMouse(bool on)
{
    // Capture needs a running video driver; before EnsureVideo has succeeded the request is
    // dropped, not remembered.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }
}

} // namespace Platform
