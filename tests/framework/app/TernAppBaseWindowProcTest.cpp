#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/EventTranslator.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/SyntheticInput.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

// The application with the parts other tests cover replaced by records.
class InputApp : public Tern::TernAppBase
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

LPCSTR AppWindowClass()
{
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = Tern::TernAppBase::WindowProc;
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

        mWidget = std::make_unique<Tern::LoggingWidget>("w", &mLog, 0, 0, 320, 240);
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
        return std::any_of(keys, keys + Tern::WidgetManager::NUM_KEYS, [](bool down) { return down; });
    }

    Platform::ScopedFakeClock mClock;
    std::unique_ptr<InputApp> mApp;
    std::unique_ptr<Tern::LoggingWidget> mWidget;
    std::vector<std::string> mLog;
    HWND mWindow = nullptr;
};

// ---- Messages handed to the procedure directly ----

TEST_F(WindowProcTest, QueueKeepsOneTimerOfABurstAndNothingAfterClose)
{
    struct Case
    {
        const char* name;
        std::vector<UINT> sent;
        std::vector<UINT> queued;
    };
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
    EXPECT_EQ(Send(WM_CLOSE), 0);
    Send(WM_CLOSE);
    EXPECT_EQ(mApp->mCloseRequests, 2);
    EXPECT_EQ(mApp->mShutdowns, 0);
    EXPECT_TRUE(IsWindow(mWindow)); // not destroyed by default processing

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

        Send(WM_SYSKEYDOWN, VK_MENU);
        EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_RETURN), 0);
        Send(WM_SYSKEYUP, VK_RETURN);
        Send(WM_KEYUP, VK_MENU);
        mApp->ProcessQueuedInput(false);

        EXPECT_EQ(mApp->mWindowModes, c.modes);
        EXPECT_EQ(!Logged("KeyDown 13").empty(), c.widgetSeesReturn);
        EXPECT_FALSE(AnyKeyHeld());
        EXPECT_FALSE(mApp->mAltDown);
    }
}

TEST_F(WindowProcTest, AutomaticMutesComeInPairsAndThePlayersMuteSurvivesThem)
{
    const TempDir folder;
    ScopedEnv store("KESTROVA_REGISTRY", folder.Str().c_str());

    // mute/unmute: the player's; startunmute: the unmute start-up makes
    // when the window was minimised; min/restore/deact/act: window messages.
    struct Case
    {
        const char* name;
        std::vector<std::string> steps;
        bool muteOnLostFocus;
        int32_t muteCount;
        bool storedMuted;
    };
    const Case cases[] = {
        {"player mute, minimise, restore", {"mute", "min", "restore"}, true, 1, true},
        {"player mute, focus lost and back inside a minimise",
         {"mute", "deact", "min", "restore", "act"},
         true,
         1,
         true},
        {"an unmatched automatic unmute does not cancel the player's mute",
         {"mute", "startunmute", "min", "restore"},
         true,
         1,
         true},
        {"minimise and focus loss both mute", {"min", "deact"}, true, 2, false},
        {"and both come back", {"min", "deact", "act", "restore"}, true, 0, false},
        {"unmute at zero changes nothing", {"startunmute", "unmute"}, true, 0, false},
        {"no automatic mutes when not wanted", {"mute", "min", "deact"}, false, 1, true},
        {"the player unmutes after a restore", {"mute", "min", "restore", "unmute"}, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mApp->mMuteCount = 0;
        mApp->mAutoMuteCount = 0;
        mApp->mMinimized = false;
        mApp->mActive = true;
        mApp->mHasFocus = true;
        mApp->mMuteOnLostFocus = c.muteOnLostFocus;
        mApp->mRegistryKey = "Vantrel Games\\Kestrova Mute Test";
        for (const std::string& step : c.steps)
        {
            if (step == "mute")
            {
                mApp->Mute(false);
            }
            else if (step == "unmute")
            {
                mApp->Unmute(false);
            }
            else if (step == "startunmute")
            {
                mApp->Unmute(true);
            }
            else if (step == "min" || step == "restore")
            {
                Send(WM_SIZE, step == "min" ? SIZE_MINIMIZED : SIZE_RESTORED);
            }
            else
            {
                Send(WM_ACTIVATEAPP, step == "act" ? 1 : 0);
            }
            mApp->ProcessQueuedInput(false);
        }
        EXPECT_EQ(mApp->mMuteCount, c.muteCount);
        EXPECT_GE(mApp->mAutoMuteCount, 0);
        EXPECT_EQ(mApp->IsMuted(), c.muteCount > 0);

        mApp->SaveSettings();
        int32_t stored = -1;
        ASSERT_TRUE(mApp->RegistryReadInteger("Muted", &stored));
        EXPECT_EQ(stored, c.storedMuted ? 1 : 0);
    }
    mApp->mRegistryKey.clear();
}

TEST_F(WindowProcTest, VolumesSetWhileMutedAreKept)
{
    mApp->Mute(false);
    mApp->SetMusicVolume(0.4);
    mApp->SetSfxVolume(0.6);
    mApp->Unmute(false);
    EXPECT_DOUBLE_EQ(mApp->GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(mApp->GetSfxVolume(), 0.6);
    EXPECT_FALSE(mApp->IsMuted());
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
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-7), 5));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-7), 5));
    mApp->ProcessQueuedInput(false);
    const std::vector<std::string> drags = Logged("Drag");
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags[0], "w Drag -7,5");
}

TEST_F(WindowProcTest, WheelAndCharactersGoToTheFocusedWidget)
{
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)));
    Send(WM_CHAR, 'x');
    mApp->ProcessQueuedInput(false);
    EXPECT_EQ(Logged("Wheel"), std::vector<std::string>{"w Wheel -2"});
    EXPECT_EQ(Logged("KeyChar"), std::vector<std::string>{"w KeyChar 120"});
}

TEST_F(WindowProcTest, DebugKeys)
{
    struct Case
    {
        const char* name;
        bool debugKeys;
        bool shift;
        int key;
        const char* box; // caption of the box shown, or empty
        bool overlays;
        int32_t overlayMode;
        bool widgetSeesKey;
    };
    const Case cases[] = {
        {"F8 without debug keys is the widgets'", false, false, VK_F8, "", false, 0, true},
        {"F8 shows the video statistics", true, false, VK_F8, "Video Stats", false, 0, false},
        {"F3 turns the overlays on", true, false, VK_F3, "", true, 0, true},
        {"Shift+F3 steps the overlay mode", true, true, VK_F3, "", true, 1, true},
        {"F10 is swallowed", true, false, VK_F10, "", false, 0, false},
        {"F11 is swallowed", true, false, VK_F11, "", false, 0, false},
        {"other keys pass", true, false, 'Q', "", false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mApp->mDebugKeysEnabled = c.debugKeys;
        mApp->mOverlaysOn = false;
        mApp->mOverlayMode = 0;
        mApp->mBoxes.clear();
        if (c.shift)
        {
            Send(WM_KEYDOWN, VK_SHIFT);
        }
        mApp->ProcessQueuedInput(false);
        mLog.clear();
        Send(WM_KEYDOWN, static_cast<WPARAM>(c.key));
        mApp->ProcessQueuedInput(false);
        if (c.shift)
        {
            Send(WM_KEYUP, VK_SHIFT);
            mApp->ProcessQueuedInput(false);
        }

        ASSERT_EQ(mApp->mBoxes.size(), c.box[0] != 0 ? 1u : 0u);
        if (c.box[0] != 0)
        {
            EXPECT_EQ(mApp->mBoxes[0].compare(0, strlen(c.box), c.box), 0) << mApp->mBoxes[0];
        }
        EXPECT_EQ(mApp->mOverlaysOn, c.overlays);
        EXPECT_EQ(mApp->mOverlayMode, c.overlayMode);
        EXPECT_EQ(!Logged("KeyDown " + std::to_string(c.key)).empty(), c.widgetSeesKey);
    }
}

TEST_F(WindowProcTest, CtrlAltDTogglesTheDebugKeysAndF2ReportsThePerformance)
{
    for (const bool expected : {true, false})
    {
        Send(WM_KEYDOWN, VK_CONTROL);
        Send(WM_SYSKEYDOWN, VK_MENU);
        Send(WM_SYSKEYDOWN, 'D');
        Send(WM_SYSKEYUP, 'D');
        Send(WM_KEYUP, VK_MENU);
        Send(WM_KEYUP, VK_CONTROL);
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(mApp->mDebugKeysEnabled, expected);
    }

    mApp->mDebugKeysEnabled = true;
    Send(WM_KEYDOWN, VK_F2);
    mApp->ProcessQueuedInput(false);
    EXPECT_TRUE(mApp->mBoxes.empty());
    Send(WM_KEYDOWN, VK_F2);
    mApp->ProcessQueuedInput(false);
    ASSERT_EQ(mApp->mBoxes.size(), 1u);
    EXPECT_EQ(mApp->mBoxes[0].compare(0, 14, "Perf Results: "), 0);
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
    const Case cases[] = {
        {150, 100, true}, {99, 100, false}, {419, 289, true}, {420, 100, false}, {100, 50, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        mLog.clear();
        Platform::NoteMousePosition(c.x, c.y);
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
        Platform::ResetMessageQueue();
        mApp->mInputQueue.clear();
        mApp->mIsScreenSaver = true;
        mApp->mScreenSaverEnding = false;
        mApp->mMonitorPowerSeen = false;
        mLog.clear();
        Platform::NoteMousePosition(0, 0);
        mApp->ScreenSaverInputHook(mWindow, WM_CREATE, 0, 0, nullptr);
        for (const Step& step : c.steps)
        {
            Platform::NoteMousePosition(step.mouseX, 0);
            Send(step.message, step.wParam, MAKELPARAM(static_cast<WORD>(step.mouseX), 0));
        }
        mApp->ProcessQueuedInput(false);
        MSG msg = {};
        EXPECT_EQ(PeekMessageA(&msg, mWindow, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE, c.ends);
        EXPECT_EQ(!Logged("KeyDown").empty(), c.widgetSawKey);
        mClock.Advance(2000);
    }
}

// ---- Events pushed into SDL, through the translator and the pump ----

using Platform::ButtonInput;
using Platform::KeyInput;
using Platform::MouseButton;
using Platform::TextInput;
using Platform::WindowChange;
using Platform::WindowInput;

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

TEST_F(WindowProcSdlTest, ClicksAndDoubleClicksReachTheWidget)
{
    struct Case
    {
        const char* name;
        std::vector<Platform::SyntheticInput> events;
        std::vector<std::string> downs;
    };
    const HWND id = mWindow;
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
        EXPECT_EQ(Logged("Up").size(), c.downs.size());
        EXPECT_EQ(GetCapture(), nullptr);
        // Far apart in time, so the next case starts with a single click.
        mClock.Advance(2000);
    }
}

TEST_F(WindowProcSdlTest, TypingReachesTheWidgetAsKeysAndCharacters)
{
    const HWND id = mWindow;
    Deliver({KeyInput(id, true, 'A'), TextInput(id, "a"), KeyInput(id, false, 'A'),
             KeyInput(id, true, VK_RETURN), KeyInput(id, false, VK_RETURN)});
    const std::vector<std::string> expected = {"w KeyDown 65", "w KeyChar 97", "w KeyUp 65",
                                               "w KeyDown 13", "w KeyChar 13", "w KeyUp 13"};
    std::vector<std::string> keys;
    for (const std::string& line : mLog)
    {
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
    EXPECT_EQ(mApp->mWindowModes, std::vector<bool>{false});
    EXPECT_TRUE(Logged("KeyDown 13").empty());
    EXPECT_TRUE(Logged("KeyChar").empty());
    EXPECT_FALSE(AnyKeyHeld());
    EXPECT_EQ(mApp->mShutdowns, 0);

    // Alt+F4 goes through the system's close command to WM_CLOSE.
    Deliver(
        {KeyInput(id, true, VK_LMENU, Platform::kInputAlt), KeyInput(id, true, VK_F4, Platform::kInputAlt)});
    PumpWindowMessages();
    mApp->ProcessQueuedInput(false);
    EXPECT_EQ(mApp->mCloseRequests, 1);
    EXPECT_EQ(mApp->mShutdowns, 1);
    EXPECT_TRUE(IsWindow(mWindow));
}

TEST_F(WindowProcSdlTest, MinimiseAndFocusLossMuteInPairs)
{
    const HWND id = mWindow;
    for (const bool playerMute : {false, true})
    {
        SCOPED_TRACE(playerMute);
        mApp->mMuteCount = playerMute ? 1 : 0;
        mApp->mAutoMuteCount = 0;
        Deliver({WindowInput(id, WindowChange::FocusGained)});
        ASSERT_TRUE(mApp->mHasFocus);

        Deliver({WindowInput(id, WindowChange::Minimized), WindowInput(id, WindowChange::FocusLost)});
        EXPECT_TRUE(mApp->mMinimized);
        EXPECT_FALSE(mApp->mHasFocus);
        EXPECT_TRUE(mApp->IsMuted());
        EXPECT_GE(mApp->mAutoMuteCount, 1);

        Deliver({WindowInput(id, WindowChange::Restored), WindowInput(id, WindowChange::FocusGained)});
        EXPECT_FALSE(mApp->mMinimized);
        EXPECT_TRUE(mApp->mHasFocus);
        EXPECT_EQ(mApp->mAutoMuteCount, 0);
        EXPECT_EQ(mApp->IsMuted(), playerMute);
    }
}

} // namespace
