#include "platform/win32/internal/WindowBridge.h"

#include <SDL.h>

#include "platform/win32/Messages.h"
#include "platform/win32/internal/WindowTable.h"

namespace Platform
{

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window to the front is also a click, as on
    // the system this program was made for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return false;
    }
    return true;
}

LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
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

void NoteWindowMoved(HWND hwnd, int x, int y)
{
    WindowTable& table = GetWindowTable();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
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
            window->needsPaint = true;
        }
        width = window->width;
        height = window->height;
    }
    if (minimized)
    {
        PostToWindow(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    else
    {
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
    if (GetActiveWindow() == hwnd)
    {
        Activate(nullptr);
    }
}

void NoteMouseOver(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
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
        if (validate)
        {
            window.needsPaint = false;
        }
        return hwnd;
    }
    return nullptr;
}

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

HWND FindWindowBySDLId(uint32_t windowId)
{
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

} // namespace Platform
