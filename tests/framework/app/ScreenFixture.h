#pragma once
// An application's main window and a running windowed display for it, on
// whatever presenter the test installed.

#include <gtest/gtest.h>

#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Window.h"

namespace Tern
{

// Of a class that leaves every message to the system, sized as the
// application asks.
inline HWND CreateScreenTestWindow(const TernAppBase& app)
{
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "KrvAppScreenTestWindow";
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "KrvAppScreenTestWindow", "Screen", WS_POPUP | WS_VISIBLE, 50, 50, app.mWidth,
                           app.mHeight, nullptr, nullptr, nullptr, nullptr);
}

// The application owns the window and the display afterwards, as after
// start-up.
inline void StartScreenTestDisplay(TernAppBase& app)
{
    app.mMainWindow = CreateScreenTestWindow(app);
    ASSERT_NE(app.mMainWindow, nullptr);
    app.mDDInterface = new DDInterface(&app);
    ASSERT_EQ(app.mDDInterface->Init(app.mMainWindow, true), DDInterface::RESULT_OK);
    app.OnDisplayStarted();
}

} // namespace Tern
