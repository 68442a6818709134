#pragma once
// Every window and class the program made, shared by the Windows calls
// (Window.cpp) and the SDL bridge (WindowBridge.cpp). Fields are read and
// written under the table's lock.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/Window.h"

struct SDL_Window;

namespace Platform
{

struct WindowClass
{
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
};

struct WindowObject
{
    std::string className;
    UINT classStyle = 0;
    WNDPROC proc = nullptr;
    HCURSOR classCursor = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    // Client rectangle in desktop coordinates; while minimised it keeps the
    // restored position.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool minimized = false;
    bool fullScreen = false;
    bool needsPaint = false;
    bool destroying = false;
    LONG_PTR userData = 0;
    // WM_SETICON's small and big icon, and the one SDL shows.
    HICON icons[2] = {nullptr, nullptr};
    HICON sdlIcon = nullptr;
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
};

// Handles are numbers, never addresses, so a stale handle finds nothing
// instead of freed memory.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 0x10;

struct WindowTable
{
    std::mutex lock;
    std::map<std::string, WindowClass> classes;
    std::map<uintptr_t, std::unique_ptr<WindowObject>> windows;
    uintptr_t nextHandle = kFirstHandle;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND mouseOver = nullptr;
};

WindowTable& GetWindowTable();
// Caller holds the lock.
WindowObject* FindLocked(WindowTable& table, HWND hwnd);
void PostToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LPARAM PackPoint(int x, int y);
// Moves activation and focus to hwnd (null: the program loses them), with the
// messages that go with it. Main thread.
void Activate(HWND hwnd);

} // namespace Platform
