/*
 * Keeps windows and their classes in one shared table and mirrors each window of non-zero size in
 * an SDL window. A class's settings are copied into a window at creation; after that the window's
 * own record is what queries read and changes update. Changes are made under the table lock, while
 * window procedures and callbacks run without it, because they call back into these functions and
 * the mutex is not recursive. Destruction first marks a window and lets its procedure run, and
 * only then removes it from the table.
 */
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"
#include "platform/win32/internal/WindowTable.h"
#include "platform/win32/internal/WindowThread.h"

namespace
{

using Platform::Activate;
using Platform::FindLocked;
using Platform::GetWindowTable;
using Platform::kHandleStep;
using Platform::PackPoint;
using Platform::PostToWindow;
using Platform::WindowClass;
using Platform::WindowObject;
using Platform::WindowTable;

// Lower-cases ASCII letters only, which makes class names match without regard to case. The name
// must have passed IsValidClassName, since a null or an atom cannot be read as text.
std::string ClassKey(LPCSTR name)
{
    std::string key = name;
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = char(c - 'A' + 'a');
        }
    }
    return key;
}

// Caller holds the lock. A remembered handle may have been destroyed since.
HWND LiveLocked(WindowTable& table, HWND hwnd)
{
    return FindLocked(table, hwnd) != nullptr ? hwnd : nullptr;
}

// The focus, active or capture window, if it still exists.
HWND Tracked(HWND WindowTable::*which)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    return LiveLocked(table, table.*which);
}

// Only sets the flag; no WM_PAINT is sent from here. A stale handle gives FALSE without a last
// error, unlike ReadWindow.
BOOL MarkNeedsPaint(HWND hwnd, bool needsPaint)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    WindowObject* const window = FindLocked(table, hwnd);
    if (window == nullptr)
    {
        return FALSE;
    }
    window->needsPaint = needsPaint;
    return TRUE;
}

// Hands a live window to read under the table lock; a stale handle fails
// the way every query reports it.
template <typename Read> BOOL ReadWindow(HWND hwnd, Read read)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    if (window == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Runs with the table lock held, so read must not call anything that takes the lock again,
    // such as IsWindow or GetClientRect.
    read(*window);
    return TRUE;
}

bool IsValidClassName(LPCSTR name)
{
    // Atoms (small integers cast to a pointer) are not supported.
    return name != nullptr && reinterpret_cast<uintptr_t>(name) > 0xFFFF && name[0] != '\0';
}

// Both bits are needed: a popup that is not topmost stays an ordinary window. The answer is stored
// at creation and makes SetWindowPos ignore later moves.
bool IsFullScreenRequest(DWORD style, DWORD exStyle)
{
    return (style & WS_POPUP) != 0 && (exStyle & WS_EX_TOPMOST) != 0;
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || !IsValidClassName(windowClass->lpszClassName) ||
        windowClass->lpfnWndProc == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const std::string key = ClassKey(windowClass->lpszClassName);
    // A second registration is refused rather than replacing the first, and "Main" clashes with
    // "MAIN" because the keys are lower-cased.
    if (table.classes.count(key) != 0)
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass entry;
    entry.style = windowClass->style;
    entry.proc = windowClass->lpfnWndProc;
    entry.cursor = windowClass->hCursor;
    table.classes.emplace(key, entry);
    // Atoms of registered classes start where the system's own end.
    return ATOM(0xC000 + table.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    if (!IsValidClassName(className))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const std::string key = ClassKey(className);
    for (const auto& entry : table.windows)
    {
        // Windows already in destruction do not count, so a class can be unregistered from within
        // its last window's WM_DESTROY. The stored name keeps its original case and has to be
        // folded again here.
        if (!entry.second->destroying && ClassKey(entry.second->className.c_str()) == key)
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (table.classes.erase(key) == 0)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

// Works in three stages: copy the class settings, open the SDL window, then enter the record in
// the table and send WM_CREATE. Until it is in the table the record belongs to this call alone, so
// the early returns simply drop it.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (!IsValidClassName(className))
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto window = std::make_unique<WindowObject>();
    {
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.classes.find(ClassKey(className));
        if (found == table.classes.end())
        {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // Copied while the lock is held, since the class entry may be gone once it is released.
        window->className = className;
        window->classStyle = found->second.style;
        window->proc = found->second.proc;
        window->classCursor = found->second.cursor;
    }
    Platform::NoteWindowThread();
    // Visibility is tracked in a field of its own that ShowWindow maintains; GetWindowLongPtrA
    // adds the bit back when the style is read.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->title = windowName != nullptr ? windowName : "";
    window->x = (x == CW_USEDEFAULT) ? 64 : x;
    window->y = (y == CW_USEDEFAULT) ? 64 : y;
    // A default or negative size becomes 0, and if either side is 0 no SDL window is opened.
    window->width = (width == CW_USEDEFAULT || width < 0) ? 0 : width;
    window->height = (height == CW_USEDEFAULT || height < 0) ? 0 : height;
    window->fullScreen = IsFullScreenRequest(style, exStyle);
    // Full-screen windows start at the origin whatever position was asked for.
    if (window->fullScreen)
    {
        window->x = 0;
        window->y = 0;
    }

    // A zero-sized window is a message window: a handle with no SDL window.
    if (window->width > 0 && window->height > 0)
    {
        Platform::InstallEndSessionSignals();
        if (!Platform::EnsureVideo())
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (!Platform::OpenSDLWindow(*window))
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }

    WindowTable& table = GetWindowTable();
    HWND hwnd = nullptr;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        // A handle is a table key, not an address, so a stale one leads to a failed lookup instead
        // of a read of freed memory.
        const uintptr_t handle = table.nextHandle;
        table.nextHandle += kHandleStep;
        // Ownership passes to the table here and the local pointer is empty afterwards; the code
        // below works through hwnd and the original arguments.
        table.windows.emplace(handle, std::move(window));
        hwnd = reinterpret_cast<HWND>(handle);
    }

    // Carries the caller's values unchanged: a window created with CW_USEDEFAULT sees that
    // constant in WM_CREATE, not the 64 that was stored.
    CREATESTRUCTA create = {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = LONG(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // The window is already in the table, so its procedure can use the handle while handling
    // WM_CREATE. A result of -1 refuses the creation.
    if (Platform::CallWindowProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
    {
        DestroyWindow(hwnd);
        // Set after DestroyWindow, whose calls into the window procedure could otherwise leave a
        // different error behind.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE without returning -1.
    if (!IsWindow(hwnd))
    {
        return nullptr;
    }
    // Tests the caller's style, as the stored one has lost this bit. Showing comes after
    // WM_CREATE, so the procedure has set itself up before it hears of activation.
    if ((style & WS_VISIBLE) != 0)
    {
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

// Locks twice with WM_DESTROY in between: the handle stays valid while the procedure handles the
// message and stops working afterwards. Destroying a window that is already on its way out
// succeeds without sending a second WM_DESTROY.
BOOL DestroyWindow(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->destroying)
        {
            return TRUE; // called again from its own WM_DESTROY
        }
        window->destroying = true;
    }
    // Activation is given up while the window still exists, ahead of its WM_DESTROY.
    if (GetActiveWindow() == hwnd)
    {
        Activate(nullptr);
    }
    Platform::CallWindowProcedure(hwnd, WM_DESTROY, 0, 0);

    std::unique_ptr<WindowObject> removed;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.windows.find(reinterpret_cast<uintptr_t>(hwnd));
        // The procedure ran without the lock, so the entry is looked up again instead of reusing
        // the earlier pointer.
        if (found == table.windows.end())
        {
            return TRUE;
        }
        // Moving the record out of the table keeps it alive until the SDL window has been closed,
        // which happens after the lock is released.
        removed = std::move(found->second);
        table.windows.erase(found);
        // Clears the remembered handles that still name this window, so nothing keeps pointing at
        // it.
        if (table.focus == hwnd)
        {
            table.focus = nullptr;
        }
        if (table.capture == hwnd)
        {
            table.capture = nullptr;
        }
        if (table.mouseOver == hwnd)
        {
            table.mouseOver = nullptr;
        }
    }
    Platform::ForgetWindowMessages(hwnd);
    Platform::CloseSDLWindow(removed->sdl);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    return FindLocked(table, hwnd) != nullptr ? TRUE : FALSE;
}

// Returns whether the window was visible before, not whether the call worked: FALSE is also the
// normal result of showing a hidden window. The record is updated under the lock, and SDL and
// activation follow once it is released.
BOOL ShowWindow(HWND hwnd, int command)
{
    WindowTable& table = GetWindowTable();
    bool wasVisible = false;
    bool wasMinimized = false;
    SDL_Window* sdl = nullptr;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = window->visible;
        wasMinimized = window->minimized;
        sdl = window->sdl;
        // Every command but SW_HIDE counts as visible, minimising included, so a minimised window
        // still passes IsWindowVisible.
        window->visible = command != SW_HIDE;
        // A window coming out of hiding has to be drawn afresh; one that was visible already is
        // not marked again.
        if (window->visible && !wasVisible)
        {
            window->needsPaint = true;
        }
    }

    switch (command)
    {
    case SW_HIDE:
        Platform::HideSDLWindow(sdl);
        if (GetActiveWindow() == hwnd)
        {
            Activate(nullptr);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        Platform::MinimizeSDLWindow(sdl);
        Platform::NoteWindowMinimized(hwnd, true);
        // A minimised window does not stay active; no other window is chosen in its place here.
        if (GetActiveWindow() == hwnd)
        {
            Activate(nullptr);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    // Takes the same path as SW_SHOWNORMAL.
    case SW_SHOWMAXIMIZED:
        if (wasMinimized)
        {
            Platform::RestoreSDLWindow(sdl);
        }
        else
        {
            Platform::ShowSDLWindow(sdl);
        }
        Platform::NoteWindowMinimized(hwnd, false);
        Activate(hwnd);
        break;
    // These two leave both activation and the recorded minimised state alone.
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        Platform::ShowSDLWindow(sdl);
        break;
    default: // SW_SHOW and anything unknown
        Platform::ShowSDLWindow(sdl);
        // Plain showing does not activate a minimised window; SW_RESTORE or SW_SHOWNORMAL is
        // needed for that.
        if (!wasMinimized)
        {
            Activate(hwnd);
        }
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Paints only if this very window is the one reported as needing it. WM_PAINT then goes
    // straight to the procedure, so drawing is finished when this returns.
    if (Platform::FindWindowToPaint(hwnd, true) == hwnd)
    {
        Platform::CallWindowProcedure(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Changes the record under the lock and takes a copy; the SDL move and the messages then work from
// that copy. WM_MOVE and WM_SIZE are posted, so the procedure sees them later and not during this
// call. Values equal to the current ones cause neither message.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowTable& table = GetWindowTable();
    WindowObject snapshot;
    bool moved = false;
    bool sized = false;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if ((flags & SWP_NOMOVE) == 0 && !window->fullScreen && (window->x != x || window->y != y))
        {
            window->x = x;
            window->y = y;
            moved = true;
        }
        // A negative width or height leaves the size alone, while 0 is accepted. A position change
        // in the same call still applies.
        if ((flags & SWP_NOSIZE) == 0 && cx >= 0 && cy >= 0 && (window->width != cx || window->height != cy))
        {
            window->width = cx;
            window->height = cy;
            window->needsPaint = true;
            sized = true;
        }
        // Only the two topmost markers have an effect; placing a window behind a particular other
        // one is ignored.
        if ((flags & SWP_NOZORDER) == 0 && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
        {
            if (insertAfter == HWND_TOPMOST)
            {
                window->exStyle |= WS_EX_TOPMOST;
            }
            else
            {
                window->exStyle &= ~WS_EX_TOPMOST;
            }
            Platform::SetSDLWindowTopmost(window->sdl, insertAfter == HWND_TOPMOST);
        }
        snapshot = *window;
    }
    Platform::ApplySDLWindowMove(snapshot, sized, moved);
    if (moved)
    {
        PostToWindow(hwnd, WM_MOVE, 0, PackPoint(snapshot.x, snapshot.y));
    }
    // A minimised window keeps its new size in the record but gets no WM_SIZE, in line with
    // GetClientRect reporting it as empty.
    if (sized && !snapshot.minimized)
    {
        // Width goes into the low word and height into the high one: 800 by 600 is packed as
        // 0x02580320.
        PostToWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(snapshot.width), WORD(snapshot.height)));
    }
    // Hiding wins when both flags are given.
    if ((flags & SWP_HIDEWINDOW) != 0)
    {
        ShowWindow(hwnd, SW_HIDE);
    }
    else if ((flags & SWP_SHOWWINDOW) != 0)
    {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    }
    return TRUE;
}

// The repaint argument is ignored, because a changed size marks the window for painting anyway. A
// move alone does not.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Overwrites length instead of checking it. The normal rectangle comes from the recorded position
// and size, which minimising through ShowWindow leaves alone: a window at 64, 64 of 800 by 600
// gives {64, 64, 864, 664}.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (placement == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ReadWindow(hwnd,
                      [placement](const WindowObject& window)
                      {
                          placement->length = sizeof(WINDOWPLACEMENT);
                          placement->flags = 0;
                          placement->showCmd =
                              window.minimized ? UINT(SW_SHOWMINIMIZED) : UINT(SW_SHOWNORMAL);
                          placement->ptMinPosition = {-1, -1};
                          placement->ptMaxPosition = {-1, -1};
                          placement->rcNormalPosition = {window.x, window.y, window.x + window.width,
                                                         window.y + window.height};
                      });
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD)
{
    // The frame belongs to the desktop's window manager and lies outside
    // what the program places.
    if (rect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The rectangle stays as it came, so a window created with it gets a client area of just the
    // wanted size.
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (rect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With a stale handle the callback does not run and the caller's rectangle keeps its old
    // contents.
    return ReadWindow(
        hwnd,
        [rect](const WindowObject& window)
        {
            // A minimised window has no client area.
            *rect = {0, 0, window.minimized ? 0 : window.width, window.minimized ? 0 : window.height};
        });
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (rect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Unlike GetClientRect this does not shrink to nothing while minimised; it gives the last
    // recorded place and size.
    return ReadWindow(hwnd,
                      [rect](const WindowObject& window) {
                          *rect = {window.x, window.y, window.x + window.width, window.y + window.height};
                      });
}

// With no frame in the coordinates, the window's position is also the client area's origin: client
// point 10, 20 in a window at 64, 64 becomes 74, 84.
BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    if (point == nullptr)
    {
        return FALSE;
    }
    return ReadWindow(hwnd,
                      [point](const WindowObject& window)
                      {
                          point->x += window.x;
                          point->y += window.y;
                      });
}

// The inverse of ClientToScreen. Points left of or above the window come out negative.
BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    if (point == nullptr)
    {
        return FALSE;
    }
    return ReadWindow(hwnd,
                      [point](const WindowObject& window)
                      {
                          point->x -= window.x;
                          point->y -= window.y;
                      });
}

HWND WindowFromPoint(POINT point)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    const bool atCursor = cursor.x == point.x && cursor.y == point.y;
    // Asked before the table lock is taken below, so that call is free to take the lock itself.
    const HWND over = atCursor ? Platform::GetMouseOverWindow() : nullptr;

    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    HWND found = nullptr;
    for (const auto& entry : table.windows)
    {
        const WindowObject& window = *entry.second;
        if (window.destroying || !window.visible || window.minimized || window.sdl == nullptr)
        {
            continue;
        }
        // The right and bottom edges are exclusive: a window at x 64 with width 800 covers 64 to
        // 863.
        if (point.x < window.x || point.y < window.y || point.x >= window.x + window.width ||
            point.y >= window.y + window.height)
        {
            continue;
        }
        const HWND hwnd = reinterpret_cast<HWND>(entry.first);
        // Where windows overlap, the active one wins; otherwise the first match in table order is
        // kept, as the table records no stacking order.
        if (found == nullptr || hwnd == table.active)
        {
            found = hwnd;
        }
    }
    // At the cursor, SDL knows better: another program's window may lie on
    // top of ours there.
    if (atCursor && found != over)
    {
        return nullptr;
    }
    return found;
}

// Works on a copied list of at most 64 handles, so the callback may create or destroy windows
// while it runs. A callback that stops the walk still leaves the result TRUE.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    if (callback == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND windows[64];
    const int count = Platform::GetTopLevelWindows(windows, 64);
    for (int i = 0; i < count && i < 64; ++i)
    {
        // An earlier callback may have destroyed this window, so it is checked again just before
        // its turn.
        if (IsWindow(windows[i]) && !callback(windows[i], lParam))
        {
            break;
        }
    }
    return TRUE;
}

// A stale handle simply counts as not minimised and sets no last error.
BOOL IsIconic(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr && window->minimized ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    return window != nullptr && window->visible ? TRUE : FALSE;
}

// The previous focus is read before Activate can change it. Null clears only the focus and leaves
// the active window as it is, whereas a real window is activated as a whole.
HWND SetFocus(HWND hwnd)
{
    const HWND previous = GetFocus();
    if (hwnd == nullptr)
    {
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        table.focus = nullptr;
        return previous;
    }
    if (!IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Activate(hwnd);
    return previous;
}

HWND GetFocus()
{
    return Tracked(&WindowTable::focus);
}

HWND GetActiveWindow()
{
    return Tracked(&WindowTable::active);
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    SDL_Window* const sdl = Platform::GetSDLWindow(hwnd);
    // Fails without setting a last error, unlike SetFocus.
    if (!IsWindow(hwnd))
    {
        return FALSE;
    }
    Platform::RaiseSDLWindow(sdl);
    Activate(hwnd);
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    HWND previous = nullptr;
    {
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        // An unknown handle leaves the present capture in place.
        if (FindLocked(table, hwnd) == nullptr)
        {
            return nullptr;
        }
        previous = LiveLocked(table, table.capture);
        table.capture = hwnd;
    }
    // SDL is told after the lock is released, and again even when the capture merely passes from
    // one of our windows to another.
    Platform::CaptureSDLMouse(true);
    return previous;
}

// Succeeds even when nothing was captured.
BOOL ReleaseCapture()
{
    {
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        table.capture = nullptr;
    }
    Platform::CaptureSDLMouse(false);
    return TRUE;
}

HWND GetCapture()
{
    return Tracked(&WindowTable::capture);
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    SDL_Window* sdl = nullptr;
    std::string title = text != nullptr ? text : "";
    {
        WindowTable& table = GetWindowTable();
        const std::lock_guard<std::mutex> guard(table.lock);
        WindowObject* const window = FindLocked(table, hwnd);
        if (window == nullptr)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->title = title;
        sdl = window->sdl;
    }
    // Uses the local copy of the title, because the record may change or disappear once the lock
    // is released.
    Platform::SetSDLWindowTitle(sdl, title);
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount)
{
    if (text == nullptr || maxCount <= 0)
    {
        return 0;
    }
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    if (window == nullptr)
    {
        text[0] = '\0';
        return 0;
    }
    // maxCount includes the terminator: with "Setup" and 4 the caller gets "Set" and a result of
    // 3.
    const size_t count = std::min(window->title.size(), size_t(maxCount - 1));
    std::memcpy(text, window->title.data(), count);
    text[count] = '\0';
    return int(count);
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL)
{
    return MarkNeedsPaint(hwnd, true);
}

BOOL ValidateRect(HWND hwnd, const RECT*)
{
    return MarkNeedsPaint(hwnd, false);
}

// Clears the paint flag at the start, so an InvalidateRect made while drawing survives and leads
// to another paint. The result is null because there is no device context to draw with, and
// rcPaint always covers the whole client area.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    RECT client = {};
    GetClientRect(hwnd, &client);
    ValidateRect(hwnd, nullptr);
    if (paint != nullptr)
    {
        std::memset(paint, 0, sizeof(*paint));
        paint->rcPaint = client;
    }
    return nullptr;
}

// Nothing is left to do, as BeginPaint has already cleared the flag and handed out no resources.
BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
    return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    WindowObject* const window = FindLocked(table, hwnd);
    if (window == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR previous = 0;
    switch (index)
    {
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = value;
        break;
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->proc);
        // A null procedure is ignored, so the window always keeps one to call; the current one is
        // still returned.
        if (value != 0)
        {
            window->proc = reinterpret_cast<WNDPROC>(value);
        }
        break;
    case GWL_STYLE:
        previous = LONG_PTR(window->style);
        // Only the stored value changes; the SDL window is not told.
        window->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        previous = LONG_PTR(window->exStyle);
        window->exStyle = DWORD(value);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The previous value may itself be 0, so clearing the error is what lets callers tell that
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    WindowTable& table = GetWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const WindowObject* const window = FindLocked(table, hwnd);
    if (window == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index)
    {
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWL_STYLE:
        // The visible and minimised states live in fields of their own and are merged in here, so
        // the style reflects what ShowWindow last did.
        return LONG_PTR(window->style | (window->visible ? WS_VISIBLE : 0) |
                        (window->minimized ? WS_MINIMIZE : 0));
    case GWL_EXSTYLE:
        return LONG_PTR(window->exStyle);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Lets a replacement procedure pass messages on to the one it got back from SetWindowLongPtrA with
// GWLP_WNDPROC.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (proc == nullptr)
    {
        return 0;
    }
    return proc(hwnd, message, wParam, lParam);
}

// Closing runs in steps: Alt+F4 posts WM_SYSCOMMAND, which posts WM_CLOSE, which destroys the
// window. Each step returns through the window's own procedure, so a program can stop the chain at
// any of them, for instance to ask about unsaved work.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == WPARAM(VK_F4) && (HIWORD(uintptr_t(lParam)) & KF_ALTDOWN) != 0)
        {
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system and masked off, so 0xF063
        // is still taken as SC_CLOSE.
        switch (wParam & 0xFFF0)
        {
        case SC_CLOSE:
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_PAINT:
        // A procedure that leaves WM_PAINT to this default must still have the flag cleared, or
        // the window would go on asking to be painted.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
    {
        HCURSOR cursor = nullptr;
        {
            WindowTable& table = GetWindowTable();
            const std::lock_guard<std::mutex> guard(table.lock);
            const WindowObject* const window = FindLocked(table, hwnd);
            if (window != nullptr)
            {
                cursor = window->classCursor;
            }
        }
        // The cursor was copied under the lock and is set after it is released. Outside the client
        // area, or for a class without a cursor, FALSE says that nothing was set.
        if (cursor != nullptr && LOWORD(uintptr_t(lParam)) == HTCLIENT)
        {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SETICON:
        return reinterpret_cast<LRESULT>(
            Platform::SetWindowIcon(hwnd, wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(Platform::GetWindowIcon(hwnd, wParam));
    default:
        return 0;
    }
}
