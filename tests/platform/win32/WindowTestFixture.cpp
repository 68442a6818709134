/*
 * Gives each window test a fresh visible window, an empty queue and an empty procedure log. SetUp
 * resets the shared input state, creates the window and throws away what creation produced;
 * TearDown undoes this in the same process-wide state. Sent messages land in the log through
 * LoggingProcedure, while Drain collects the posted ones.
 */
#include "tests/platform/win32/WindowTestFixture.h"

#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"

namespace WindowTest
{

std::vector<Logged>& ProcedureLog()
{
    static std::vector<Logged> log;
    return log;
}

LRESULT CALLBACK LoggingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LPVOID createParam = nullptr;
    if (message == WM_CREATE)
    {
        // Only for WM_CREATE does lParam point to a CREATESTRUCTA, so the message is checked
        // before the cast.
        createParam = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
    }
    ProcedureLog().push_back({hwnd, message, wParam, lParam, createParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LPCSTR TestClassName()
{
    // The static's initialiser runs once per process, so later calls do not try to register the
    // same name again.
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = LoggingProcedure;
        windowClass.lpszClassName = "KrvTestWindow";
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return "KrvTestWindow";
}

void WindowFixture::SetUp()
{
    Platform::ResetMessageQueue();
    Platform::ClearKeyState();
    Platform::NoteMousePosition(0, 0);
    mWindow = CreateWindowExA(0, TestClassName(), "Test", WS_POPUP | WS_DLGFRAME | WS_VISIBLE, 100, 50, 320,
                              240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(mWindow, nullptr);
    Drain();
    ProcedureLog().clear();
}

void WindowFixture::TearDown()
{
    // Comes before the resets so that whatever destruction queues or logs is cleared too. A test
    // may already have destroyed the window; the second call is then simply refused.
    DestroyWindow(mWindow);
    Platform::ResetMessageQueue();
    Platform::ClearKeyState();
    ProcedureLog().clear();
}

std::vector<MSG> WindowFixture::Drain()
{
    std::vector<MSG> messages;
    MSG msg = {};
    // Messages are removed but not dispatched, so draining adds nothing to the log by itself. The
    // null window takes messages for all windows of the thread.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        messages.push_back(msg);
    }
    return messages;
}

std::vector<MSG> WindowFixture::Only(const std::vector<MSG>& messages, UINT message)
{
    std::vector<MSG> picked;
    for (const MSG& msg : messages)
    {
        if (msg.message == message)
        {
            picked.push_back(msg);
        }
    }
    return picked;
}

} // namespace WindowTest
