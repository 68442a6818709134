// Messages through the window procedure: the input queue, the mouse, the
// keys it keeps from the widgets and the window's own changes.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/SyntheticInput.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/framework/app/WindowProcFixture.h"

namespace
{

using Tern::WindowProcSdlTest;
using Tern::WindowProcTest;

// ---- Messages handed to the procedure directly ----

TEST_F(WindowProcTest, QueueKeepsOneTimerOfABurstAndNothingAfterClose)
{
    struct Case
    {
        const char* name;
        std::vector<UINT> sent;
        std::vector<UINT> queued;
    };
    // A tick is dropped when the newest queued message is already a tick, so any other message
    // between two ticks keeps both: tick, move, tick, tick leaves tick, move, tick. Once a close
    // is queued nothing more is added, not even a second close.
    const Case cases[] = {
        {"a burst of ticks", {WM_TIMER, WM_TIMER, WM_TIMER}, {WM_TIMER}},
        {"ticks split by input",
         {WM_TIMER, WM_MOUSEMOVE, WM_TIMER, WM_TIMER},
         {WM_TIMER, WM_MOUSEMOVE, WM_TIMER}},
        {"ticks between characters",
         {WM_CHAR, WM_TIMER, WM_CHAR, WM_TIMER},
         {WM_CHAR, WM_TIMER, WM_CHAR, WM_TIMER}},
        {"close ends the queue",
         {WM_KEYDOWN, WM_CLOSE, WM_KEYDOWN, WM_TIMER, WM_CLOSE, WM_MOUSEMOVE},
         {WM_KEYDOWN, WM_CLOSE}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared instead of drained, so that the messages of one case are never acted on and the
        // next case starts from an empty queue.
        mApp->mInputQueue.clear();
        for (const UINT message : c.sent)
        {
            Send(message, message == WM_KEYDOWN ? 'A' : 0);
        }
        EXPECT_EQ(QueuedMessages(), c.queued);
    }
}

TEST_F(WindowProcTest, CloseAsksTheHookAtOnceAndShutsDownWhenDrained)
{
    // The two halves of a close happen at different times. The hook is called while each message
    // is being handled, hence two requests, but the shutdown waits until the queue is drained and
    // comes once, because the queue keeps one close.
    EXPECT_EQ(Send(WM_CLOSE), 0);
    Send(WM_CLOSE);
    EXPECT_EQ(mApp->mCloseRequests, 2);
    EXPECT_EQ(mApp->mShutdowns, 0);
    EXPECT_TRUE(IsWindow(mWindow)); // not destroyed by default processing

    // A result of false tells the caller that the application is closing.
    EXPECT_FALSE(mApp->ProcessQueuedInput(true));
    EXPECT_EQ(mApp->mShutdowns, 1);
    EXPECT_TRUE(mApp->mDemoClosed);
}

TEST_F(WindowProcTest, AltEnterSwitchesTheModeWithoutReachingAnyWidget)
{
    struct Case
    {
        const char* name;
        bool windowed;
        bool forceFullscreen;
        bool forceWindowed;
        std::vector<bool> modes; // CreateMainWindow calls
        bool widgetSeesReturn;
    };
    // Each entry in modes is the windowed argument of one CreateMainWindow call, so leaving a
    // window records false. Where the mode is forced there is no switch, and Return goes on to the
    // widget like any other key.
    const Case cases[] = {
        {"window to full screen", true, false, false, {false}, false},
        {"full screen to window", false, false, false, {true}, false},
        {"forced full screen", false, true, false, {}, true},
        {"forced window", true, false, true, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mApp->mWindowModes.clear();
        mApp->mWindowed = c.windowed;
        mApp->mForceFullscreen = c.forceFullscreen;
        mApp->mForceWindowed = c.forceWindowed;
        mLog.clear();

        // Windows reports a key pressed while Alt is held as a system key message, so Return
        // arrives as WM_SYSKEYDOWN and not as WM_KEYDOWN.
        Send(WM_SYSKEYDOWN, VK_MENU);
        EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_RETURN), 0);
        Send(WM_SYSKEYUP, VK_RETURN);
        Send(WM_KEYUP, VK_MENU);
        mApp->ProcessQueuedInput(false);

        EXPECT_EQ(mApp->mWindowModes, c.modes);
        EXPECT_EQ(!Logged("KeyDown 13").empty(), c.widgetSeesReturn);
        // Return is kept from the widgets in the switching cases, yet its press and release must
        // still balance, or the key would count as held after the switch.
        EXPECT_FALSE(AnyKeyHeld());
        EXPECT_FALSE(mApp->mAltDown);
    }
}

TEST_F(WindowProcTest, MouseButtonsReachTheWidgetWithTheirCodesAndCaptureTheMouse)
{
    struct Case
    {
        UINT down;
        UINT up;
        const char* downLine;
        const char* upLine;
    };
    // A log line gives the widget, the position, the button (b0 left, b1 right, b2 middle) and the
    // click count. The second press of a double click comes as its own message and counts 2; its
    // release is an ordinary one and counts 1.
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, "w Down 30,40 b0 c1", "w Up 30,40 b0 c1"},
        {WM_LBUTTONDBLCLK, WM_LBUTTONUP, "w Down 30,40 b0 c2", "w Up 30,40 b0 c1"},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, "w Down 30,40 b1 c1", "w Up 30,40 b1 c1"},
        {WM_RBUTTONDBLCLK, WM_RBUTTONUP, "w Down 30,40 b1 c2", "w Up 30,40 b1 c1"},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, "w Down 30,40 b2 c1", "w Up 30,40 b2 c1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.downLine);
        mLog.clear();
        Send(c.down, 0, MAKELPARAM(30, 40));
        // Drained between press and release, so that the capture can be seen while the button is
        // down: the press takes it and the release gives it up.
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(GetCapture(), mWindow);
        Send(c.up, 0, MAKELPARAM(30, 40));
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Logged("Down"), std::vector<std::string>{c.downLine});
        EXPECT_EQ(Logged("Up"), std::vector<std::string>{c.upLine});
        EXPECT_TRUE(mApp->mMouseIn);
    }

    // Coordinates are signed: a drag past the left edge stays negative.
    mLog.clear();
    mWidget->mLogMoves = true;
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    // The cast packs -7 as the 16-bit value 0xFFF9. The procedure has to sign-extend it; read as
    // unsigned it would put the mouse at 65529.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-7), 5));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-7), 5));
    mApp->ProcessQueuedInput(false);
    const std::vector<std::string> drags = Logged("Drag");
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags[0], "w Drag -7,5");
}

TEST_F(WindowProcTest, WheelAndCharactersGoToTheFocusedWidget)
{
    // One wheel notch is 120 units, so -240 arrives as -2. The character code of 'x' happens to be
    // 120 as well.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)));
    Send(WM_CHAR, 'x');
    mApp->ProcessQueuedInput(false);
    EXPECT_EQ(Logged("Wheel"), std::vector<std::string>{"w Wheel -2"});
    EXPECT_EQ(Logged("KeyChar"), std::vector<std::string>{"w KeyChar 120"});
}

TEST_F(WindowProcTest, TimerTicksFollowTheMouseInAndOut)
{
    mApp->mRunning = true;
    mWidget->mLogMoves = true;
    // SDL has the mouse over the window; where it is decides the rest.
    Platform::NoteMouseOver(mWindow);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    mApp->ProcessQueuedInput(false);
    ASSERT_TRUE(mApp->mMouseIn);

    struct Case
    {
        int x; // desktop coordinates; the client spans 100..419 x 50..289
        int y;
        bool inside;
    };
    // The client area starts at 100,50 and is 320 by 240, so 419,289 is its last point and 420 is
    // already outside. From the second case on, each expected state is the opposite of the one
    // before, so a tick that did nothing would fail.
    const Case cases[] = {
        {150, 100, true}, {99, 100, false}, {419, 289, true}, {420, 100, false}, {100, 50, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        mLog.clear();
        // This moves the mouse without sending a move message, which leaves the timer tick as the
        // only way to notice the change.
        Platform::NoteMousePosition(c.x, c.y);
        // The clock is a fake one and stands still unless it is advanced.
        mClock.Advance(10);
        Send(WM_TIMER, 100);
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(mApp->mMouseIn, c.inside);
    }
    // Leaving tells the widget manager: the widget under the mouse is left.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    mApp->ProcessQueuedInput(false);
    mLog.clear();
    Platform::NoteMousePosition(5, 5);
    Send(WM_TIMER, 100);
    mApp->ProcessQueuedInput(false);
    EXPECT_EQ(Logged("Leave"), std::vector<std::string>{"w Leave"});
    EXPECT_EQ(mApp->mLastTimerTick, GetTickCount());
}

TEST_F(WindowProcTest, ASecondInstanceBringsTheWindowBack)
{
    mApp->mNotifyMessage = WM_APP + 7;
    ShowWindow(mWindow, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(mWindow));
    // The notification is acted on inside the procedure: the window is restored and brought to the
    // front without the queue being drained.
    EXPECT_EQ(Send(WM_APP + 7), 0);
    EXPECT_FALSE(IsIconic(mWindow));
    EXPECT_EQ(GetForegroundWindow(), mWindow);
}

TEST_F(WindowProcTest, WindowMovesAreRememberedOnlyInAWindow)
{
    for (const bool windowed : {true, false})
    {
        SCOPED_TRACE(windowed);
        mApp->mIsWindowedNow = windowed;
        // Set to -1 so that a remembered position shows. The full-screen case must leave it there,
        // or the window would later return to a position it never had as a window.
        mApp->mPreferredX = -1;
        mApp->mPreferredY = -1;
        MoveWindow(mWindow, 200, 150, 320, 240, TRUE);
        PumpWindowMessages();
        Send(WM_MOVE, 0, MAKELPARAM(200, 150));
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(mApp->mPreferredX, windowed ? 200 : -1);
        EXPECT_EQ(mApp->mPreferredY, windowed ? 150 : -1);
    }
}

// ---- Events pushed into SDL, through the translator and the pump ----

using Platform::ButtonInput;
using Platform::KeyInput;
using Platform::MouseButton;
using Platform::TextInput;

TEST_F(WindowProcSdlTest, ClicksAndDoubleClicksReachTheWidget)
{
    struct Case
    {
        const char* name;
        std::vector<Platform::SyntheticInput> events;
        std::vector<std::string> downs;
    };
    const HWND id = mWindow;
    // No double-click event is pushed. The clock stands still between the presses and the position
    // is the same, so the second press of a button becomes the double click and counts 2.
    const Case cases[] = {
        {"one click",
         {ButtonInput(id, true, MouseButton::Left, 50, 60),
          ButtonInput(id, false, MouseButton::Left, 50, 60)},
         {"w Down 50,60 b0 c1"}},
        {"a double click",
         {ButtonInput(id, true, MouseButton::Left, 50, 60), ButtonInput(id, false, MouseButton::Left, 50, 60),
          ButtonInput(id, true, MouseButton::Left, 50, 60),
          ButtonInput(id, false, MouseButton::Left, 50, 60)},
         {"w Down 50,60 b0 c1", "w Down 50,60 b0 c2"}},
        {"a right double click",
         {ButtonInput(id, true, MouseButton::Right, 7, 8), ButtonInput(id, false, MouseButton::Right, 7, 8),
          ButtonInput(id, true, MouseButton::Right, 7, 8), ButtonInput(id, false, MouseButton::Right, 7, 8)},
         {"w Down 7,8 b1 c1", "w Down 7,8 b1 c2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mLog.clear();
        Deliver(c.events);
        EXPECT_EQ(Logged("Down"), c.downs);
        // A double click still has two releases, one for each press.
        EXPECT_EQ(Logged("Up").size(), c.downs.size());
        EXPECT_EQ(GetCapture(), nullptr);
        // Far apart in time, so the next case starts with a single click.
        mClock.Advance(2000);
    }
}

TEST_F(WindowProcSdlTest, TypingReachesTheWidgetAsKeysAndCharacters)
{
    const HWND id = mWindow;
    // A letter needs its key event and a separate text event to give both KeyDown 65 and KeyChar
    // 97. Return has no text event here, yet it must produce its character, 13, from the key press
    // alone.
    Deliver({KeyInput(id, true, 'A'), TextInput(id, "a"), KeyInput(id, false, 'A'),
             KeyInput(id, true, VK_RETURN), KeyInput(id, false, VK_RETURN)});
    const std::vector<std::string> expected = {"w KeyDown 65", "w KeyChar 97", "w KeyUp 65",
                                               "w KeyDown 13", "w KeyChar 13", "w KeyUp 13"};
    std::vector<std::string> keys;
    for (const std::string& line : mLog)
    {
        // Keeps the three kinds of key line and leaves out whatever else the widget logged on the
        // way.
        if (line.compare(0, 5, "w Key") == 0)
        {
            keys.push_back(line);
        }
    }
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(AnyKeyHeld());
}

TEST_F(WindowProcSdlTest, AltEnterSwitchesAndAltF4Closes)
{
    const HWND id = mWindow;
    mApp->mWindowed = true;
    Deliver({KeyInput(id, true, VK_LMENU, Platform::kInputAlt),
             KeyInput(id, true, VK_RETURN, Platform::kInputAlt),
             KeyInput(id, false, VK_RETURN, Platform::kInputAlt), KeyInput(id, false, VK_LMENU)});
    // One switch to full screen, and neither the key nor a character of Return reaches the widget.
    EXPECT_EQ(mApp->mWindowModes, std::vector<bool>{false});
    EXPECT_TRUE(Logged("KeyDown 13").empty());
    EXPECT_TRUE(Logged("KeyChar").empty());
    EXPECT_FALSE(AnyKeyHeld());
    EXPECT_EQ(mApp->mShutdowns, 0);

    // Alt+F4 goes through the system's close command to WM_CLOSE.
    Deliver(
        {KeyInput(id, true, VK_LMENU, Platform::kInputAlt), KeyInput(id, true, VK_F4, Platform::kInputAlt)});
    // The close command comes back as a further window message, so the window is pumped once more
    // before the queue is drained.
    PumpWindowMessages();
    mApp->ProcessQueuedInput(false);
    EXPECT_EQ(mApp->mCloseRequests, 1);
    EXPECT_EQ(mApp->mShutdowns, 1);
    // The close is answered by the application's own shutdown; the window must not be destroyed by
    // default processing on the way.
    EXPECT_TRUE(IsWindow(mWindow));
}

} // namespace
