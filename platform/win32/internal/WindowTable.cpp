#include "platform/win32/internal/WindowTable.h"

#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/internal/KeyboardState.h"

namespace Platform
{

WindowTable& GetWindowTable()
{
    // Lives for the whole run: other threads may still ask for a client
    // rectangle while static objects are being torn down.
    static WindowTable* const table = new WindowTable;
    return *table;
}

// Caller holds the lock.
WindowObject* FindLocked(WindowTable& table, HWND hwnd)
{
    // A window in its WM_DESTROY is still a window, as callers expect.
    const auto found = table.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return found != table.windows.end() ? found->second.get() : nullptr;
}

void PostToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageA(hwnd, message, wParam, lParam);
}

LPARAM PackPoint(int x, int y)
{
    return MAKELPARAM(WORD(int16_t(x < -32768 ? -32768 : (x > 32767 ? 32767 : x))),
                      WORD(int16_t(y < -32768 ? -32768 : (y > 32767 ? 32767 : y))));
}

// Moves activation and focus to hwnd (null: the program loses them), with the
// messages that go with it. Main thread.
void Activate(HWND hwnd)
{
    WindowTable& table = GetWindowTable();
    HWND previous = nullptr;
    std::vector<HWND> all;
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        if (hwnd != nullptr && FindLocked(table, hwnd) == nullptr)
        {
            return;
        }
        if (FindLocked(table, table.active) == nullptr)
        {
            table.active = nullptr;
        }
        previous = table.active;
        if (previous == hwnd)
        {
            return;
        }
        table.active = hwnd;
        table.focus = hwnd;
        for (const auto& entry : table.windows)
        {
            if (!entry.second->destroying)
            {
                all.push_back(reinterpret_cast<HWND>(entry.first));
            }
        }
    }
    if (previous != nullptr)
    {
        PostToWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        PostToWindow(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if ((previous == nullptr) != (hwnd == nullptr))
    {
        for (HWND each : all)
        {
            PostToWindow(each, WM_ACTIVATEAPP, hwnd != nullptr ? TRUE : FALSE, 0);
        }
    }
    if (hwnd != nullptr)
    {
        PostToWindow(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
        PostToWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    else
    {
        ClearKeyState();
    }
}

} // namespace Platform
