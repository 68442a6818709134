#pragma once
// The window procedure's fixture, shared by the tests of the parts it hands
// messages to.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/EventTranslator.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/SyntheticInput.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/support/FakeClock.h"

namespace Tern
{

// The application with the parts other tests cover replaced by records.
class InputApp : public TernAppBase
{
public:
    std::vector<bool> mWindowModes; // mWindowed at each CreateMainWindow
    int mShutdowns = 0;
    int mCloseRequests = 0;
    std::vector<std::string> mBoxes; // "caption: text"

    void CreateMainWindow() override { mWindowModes.push_back(mWindowed); }
    void Shutdown() override
    {
        ++mShutdowns;
        mShutdown = true;
    }
    void OnCloseRequested() override { ++mCloseRequests; }
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT) override
    {
        mBoxes.push_back(caption + ": " + text);
        return 1;
    }
};

inline LPCSTR AppWindowClass()
{
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = TernAppBase::WindowProc;
        windowClass.lpszClassName = "KrvAppInputTestWindow";
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return "KrvAppInputTestWindow";
}

// An application whose main window is a real window on the dummy video
// driver, with one focused widget over the whole client area.
class WindowProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::ResetMessageQueue();
        Platform::ClearKeyState();
        Platform::GetEventTranslator().Reset();
        Platform::NoteMousePosition(0, 0);
        mApp = std::make_unique<InputApp>();
        mWindow = CreateWindowExA(0, AppWindowClass(), "Input", WS_POPUP | WS_VISIBLE, 100, 50, 320, 240,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        // What creation queued goes by before the application listens.
        PumpWindowMessages();
        SetWindowLongPtrA(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(mApp.get()));
        mApp->mMainWindow = mWindow;

        mWidget = std::make_unique<LoggingWidget>("w", &mLog, 0, 0, 320, 240);
        mWidget->mWantsFocus = true;
        mWidget->mLogMoves = false;
        mApp->mWidgetManager->SetScreenSize(320, 240);
        mApp->mWidgetManager->AddWidget(mWidget.get());
        mApp->mWidgetManager->SetFocus(mWidget.get());
        mLog.clear();
    }

    void TearDown() override
    {
        mApp->mWidgetManager->RemoveWidget(mWidget.get());
        if (mWindow != nullptr)
        {
            SetWindowLongPtrA(mWindow, GWLP_USERDATA, 0);
            DestroyWindow(mWindow);
        }
        mApp.reset();
        Platform::ResetMessageQueue();
        Platform::ClearKeyState();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(mWindow, message, wParam, lParam);
    }

    // Dispatches what waits in the system queue, as the main loop's pump does.
    void PumpWindowMessages()
    {
        MSG msg = {};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    std::vector<UINT> QueuedMessages() const
    {
        std::vector<UINT> messages;
        for (const MSG& msg : mApp->mInputQueue)
        {
            messages.push_back(msg.message);
        }
        return messages;
    }

    // The widget's log lines that start with `prefix`.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : mLog)
        {
            if (line.compare(0, prefix.size() + 2, "w " + prefix) == 0)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    bool AnyKeyHeld() const
    {
        const bool* const keys = mApp->mWidgetManager->mKeyDown;
        return std::any_of(keys, keys + WidgetManager::NUM_KEYS, [](bool down) { return down; });
    }

    Platform::ScopedFakeClock mClock;
    std::unique_ptr<InputApp> mApp;
    std::unique_ptr<LoggingWidget> mWidget;
    std::vector<std::string> mLog;
    HWND mWindow = nullptr;
};

// Events pushed into SDL reach the procedure through the translator and
// the pump.
class WindowProcSdlTest : public WindowProcTest
{
protected:
    // Pushes the events, runs the pump and drains the input queue.
    void Deliver(const std::vector<Platform::SyntheticInput>& events)
    {
        for (const Platform::SyntheticInput& event : events)
        {
            ASSERT_TRUE(Platform::PushInput(event));
        }
        PumpWindowMessages();
        mApp->ProcessQueuedInput(false);
    }
};

} // namespace Tern
