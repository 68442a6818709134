// What ends the screen saver, sent through the window procedure.

#include <gtest/gtest.h>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/MessagePump.h"
#include "tests/framework/app/WindowProcFixture.h"

namespace
{

using Tern::WindowProcTest;

// Each case plays its messages to the same application and then looks for a WM_CLOSE waiting for
// the window, which is how the saver asks to end.
TEST_F(WindowProcTest, ScreenSaverEndsOnTheFourthMouseMoveOrAKey)
{
    struct Step
    {
        UINT message;
        WPARAM wParam;
        int mouseX; // cursor position for mouse moves
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool ends;
        bool widgetSawKey;
    };
    const Case cases[] = {
        {"three moves are allowed",
         {{WM_MOUSEMOVE, 0, 10}, {WM_MOUSEMOVE, 0, 11}, {WM_MOUSEMOVE, 0, 12}},
         false,
         false},
        {"the fourth move ends it",
         {{WM_MOUSEMOVE, 0, 10}, {WM_MOUSEMOVE, 0, 11}, {WM_MOUSEMOVE, 0, 12}, {WM_MOUSEMOVE, 0, 13}},
         true,
         false},
        {"moves to the same place do not count",
         {{WM_MOUSEMOVE, 0, 10}, {WM_MOUSEMOVE, 0, 10}, {WM_MOUSEMOVE, 0, 10}, {WM_MOUSEMOVE, 0, 10}},
         false,
         false},
        {"a key ends it and reaches no widget", {{WM_KEYDOWN, 'A', 0}}, true, false},
        {"losing the activation ends it", {{WM_ACTIVATEAPP, 0, 0}}, true, false},
        {"but not right after the monitor powered down",
         {{WM_SYSCOMMAND, SC_MONITORPOWER, 0}, {WM_ACTIVATEAPP, 0, 0}},
         false,
         false},
        {"a click ends it", {{WM_LBUTTONDOWN, 0, 0}}, true, false},
        {"a click right after the monitor powered down does not",
         {{WM_SYSCOMMAND, SC_MONITORPOWER, 0}, {WM_RBUTTONDOWN, 0, 0}},
         false,
         false},
        {"nor does switching to another window", {{WM_SYSCOMMAND, SC_NEXTWINDOW, 0}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A WM_CLOSE left by the case before would otherwise count for this one.
        Platform::ResetMessageQueue();
        mApp->mInputQueue.clear();
        mApp->mIsScreenSaver = true;
        mApp->mScreenSaverEnding = false;
        mApp->mMonitorPowerSeen = false;
        mLog.clear();
        Platform::NoteMousePosition(0, 0);
        // The window already exists, so the creation message goes straight to the hook, with the
        // pointer at 0, to begin each case like a newly opened saver.
        mApp->ScreenSaverInputHook(mWindow, WM_CREATE, 0, 0, nullptr);
        for (const Step& step : c.steps)
        {
            // The cursor and the message's own coordinates are given the same place, so they agree
            // whichever is consulted.
            Platform::NoteMousePosition(step.mouseX, 0);
            Send(step.message, step.wParam, MAKELPARAM(static_cast<WORD>(step.mouseX), 0));
        }
        // Input waits in a queue until it is processed, so a key that got past the saver would
        // reach the widget only here.
        mApp->ProcessQueuedInput(false);
        MSG msg = {};
        // The message is looked at but not taken out; the reset at the start of the next case
        // removes it.
        EXPECT_EQ(PeekMessageA(&msg, mWindow, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE, c.ends);
        EXPECT_EQ(!Logged("KeyDown").empty(), c.widgetSawKey);
        // A power-down excuses only what comes right after it. Without this gap, the plain click
        // that follows a power-down case in the table could be excused as well.
        mClock.Advance(2000);
    }
}

} // namespace
