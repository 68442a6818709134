// The window procedure of both windows and the routing of queued input.
//
// The procedure answers painting, cursor, system-command and activation
// messages at once and queues input; the main loop drains the queue one
// message per pass before any timed update, so every input is seen by the
// widgets in order and before the update that follows it.

#include <cstdint>
#include <cstdio>

#include "framework/app/InputMessage.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Keyboard.h"

namespace Tern
{

namespace
{

// Chooses what waits for the main loop; anything it turns down is answered at once in
// HandleWindowMessage.
bool IsQueuedMessage(UINT message)
{
    switch (message)
    {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATEAPP:
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
        return true;
    default:
        return IsMouseMessage(message);
    }
}

// Milliseconds from `since` to `now`, correct across the 49-day wrap.
uint32_t Elapsed(uint32_t now, uint32_t since)
{
    // Unsigned subtraction wraps modulo 2 to the 32nd: from 0xFFFFFF00 to 0x100 gives 0x200, that
    // is 512 ms.
    return now - since;
}

} // namespace

LRESULT CALLBACK TernAppBase::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window carries its application pointer in its user data. Until one is stored there,
    // messages get the system's default handling.
    TernAppBase* const app = reinterpret_cast<TernAppBase*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (app == nullptr)
    {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return app->HandleWindowMessage(hwnd, message, wParam, lParam);
}

LRESULT TernAppBase::HandleWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // In screen-saver mode the hook sees each message first. When it takes one, its own result is
    // the answer and the message is neither queued nor handled below.
    if (mIsScreenSaver && ScreenSaverInputHook(hwnd, message, wParam, lParam, &result))
    {
        return result;
    }
    if (IsQueuedMessage(message))
    {
        return OnQueuedMessage(hwnd, message, wParam, lParam);
    }

    switch (message)
    {
    case WM_DESTROY:
        return OnDestroy(hwnd, wParam, lParam);
    case WM_PAINT:
        return OnPaint(hwnd, wParam, lParam);
    case WM_ENDSESSION:
        Shutdown();
        break;
    case WM_SETCURSOR:
        if (!mHidden)
        {
            UpdateSystemCursor();
        }
        // Nonzero ends the processing, so the system does not put the window class's cursor back
        // over the one just set. A hidden cursor state skips the update but still answers 1.
        return 1;
    case WM_ERASEBKGND:
        // Claims the background as erased; the default erase would show as a flash before the next
        // present.
        return 1;
    case WM_NCLBUTTONDOWN:
        return OnCaptionButtonDown(hwnd, wParam, lParam);
    case WM_SYSCHAR:
        if (ConsumeSysChar(static_cast<char>(wParam)))
        {
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        return OnSysCommand(hwnd, wParam, lParam);
    default:
        // The number is only known at run time, so it cannot be a case label. Zero means none is
        // set and must not match, as message 0 is WM_NULL.
        if (mNotifyMessage != 0 && message == mNotifyMessage)
        {
            BringMainWindowBack();
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT TernAppBase::OnDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    char text[64];
    std::snprintf(text, sizeof(text), "DESTROYED HWND: %d\r\n",
                  static_cast<int>(reinterpret_cast<intptr_t>(hwnd)));
    OutputDebugStringA(text);
    return DefWindowProcA(hwnd, WM_DESTROY, wParam, lParam);
}

LRESULT TernAppBase::OnPaint(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Nothing can be presented yet, or nothing should be. The default handler still validates the
    // window, without which WM_PAINT would keep coming.
    if (!mInitDone || mHidden)
    {
        return DefWindowProcA(hwnd, WM_PAINT, wParam, lParam);
    }
    PAINTSTRUCT paint;
    // The BeginPaint and EndPaint pair runs even when mRunning is false, because it is what clears
    // the update region.
    BeginPaint(hwnd, &paint);
    if (mRunning)
    {
        PresentScreen(0);
    }
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT TernAppBase::OnCaptionButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Returns once a drag of the window ends; that time is not caught up.
    const LRESULT result = DefWindowProcA(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
    RestartTimeAccumulator(false);
    return result;
}

LRESULT TernAppBase::OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The system uses the low four bits of the command for itself, so they are masked off before
    // comparing: 0xF142 becomes 0xF140, which is SC_SCREENSAVE.
    const WPARAM command = wParam & 0xFFF0;
    bool passOn = true;
    if (command == SC_MONITORPOWER)
    {
        // The time and the flag are noted whether or not the request is then let through.
        mMonitorPowerTime = timeGetTime();
        mMonitorPowerSeen = true;
        passOn = mAllowMonitorPowersave && mLoaded;
    }
    else if (command == SC_SCREENSAVE)
    {
        // A full-screen program holds the screen saver off, and so does one still loading.
        // Answering 0 without the default handler is what refuses it.
        passOn = mLoaded && mIsWindowedNow;
    }
    return passOn ? DefWindowProcA(hwnd, WM_SYSCOMMAND, wParam, lParam) : 0;
}

// A second instance was started: this one comes to the front.
void TernAppBase::BringMainWindowBack()
{
    if (mMainWindow == nullptr)
    {
        return;
    }
    // Bringing a window to the foreground does not restore it from the taskbar, so that comes
    // first.
    if (IsIconic(mMainWindow))
    {
        ShowWindow(mMainWindow, SW_RESTORE);
    }
    SetForegroundWindow(mMainWindow);
}

LRESULT TernAppBase::OnQueuedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The flag changes on arrival, even while input is blocked, but its effects wait for the
    // queued copy. After a quick switch away and back, both queued copies therefore find the final
    // state in ApplyActivation.
    if (message == WM_ACTIVATEAPP && !mPlayingDemo && hwnd == mMainWindow)
    {
        mActive = wParam != 0;
    }
    if (mInputBlocked)
    {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // A key press the subclass takes stops here: it is not queued, recorded or passed to the
    // system.
    if (IsKeyMessage(message) && TrackModifierKeys(message, wParam))
    {
        return 0;
    }
    if (mPlayingDemo)
    {
        HandlePlaybackControl(message, wParam);
    }

    // OnSysKeyDown needs to know whether this message really went in, since it may have to take it
    // out again.
    const bool queued = QueueInput(hwnd, message, wParam, lParam);
    switch (message)
    {
    case WM_SYSKEYDOWN:
        return OnSysKeyDown(hwnd, queued, wParam, lParam);
    case WM_CLOSE:
        // The queued copy shuts the application down.
        OnCloseRequested();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Notes Ctrl and Alt; true when the subclass took the key press.
bool TernAppBase::TrackModifierKeys(UINT message, WPARAM wParam)
{
    // Releases update the flags too, but only presses are offered to the subclass. Pressing Ctrl
    // itself is offered with mCtrlDown already true.
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (wParam == static_cast<WPARAM>(VK_CONTROL))
    {
        mCtrlDown = down;
    }
    else if (wParam == static_cast<WPARAM>(VK_MENU))
    {
        mAltDown = down;
    }
    return down && HandleKeyWithModifiers(static_cast<int>(wParam), mCtrlDown, mAltDown);
}

// Nothing counts after a close; timer ticks that pile up while the loop is
// busy are worth one. True when the message went into the queue.
bool TernAppBase::QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looking at the last entry is enough, because nothing is added behind a WM_CLOSE. Timer ticks
    // merge only when adjacent: timer, mouse, timer stays three entries.
    const bool afterClose = !mInputQueue.empty() && mInputQueue.back().message == WM_CLOSE;
    const bool repeatTimer =
        message == WM_TIMER && !mInputQueue.empty() && mInputQueue.back().message == WM_TIMER;
    if (afterClose || repeatTimer)
    {
        return false;
    }
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    mInputQueue.push_back(msg);
    return true;
}

LRESULT TernAppBase::OnSysKeyDown(HWND hwnd, bool queued, WPARAM wParam, LPARAM lParam)
{
    if (wParam == static_cast<WPARAM>(VK_RETURN) && !mForceFullscreen && !mForceWindowed)
    {
        // Alt+Enter is the window's, not the widgets'.
        if (queued)
        {
            // The entry just added is the last one. If QueueInput refused the message, the last
            // entry is another one, such as a waiting WM_CLOSE, and must stay.
            mInputQueue.pop_back();
        }
        SetWindowedMode(!mWindowed);
        if (mWidgetManager != nullptr)
        {
            // Alt is still held at this point. Clearing all the keys keeps it from counting as
            // held after the switch, for instance in the Ctrl+Alt+D test of RouteKeyDown.
            for (int key = 0; key < WidgetManager::NUM_KEYS; ++key)
            {
                mWidgetManager->mKeyDown[key] = false;
            }
        }
        return 0;
    }
    // Only Alt+F4 goes on to the system, which turns it into a close request. The rest end here,
    // so F10 does not enter the menu mode.
    if (wParam != static_cast<WPARAM>(VK_F4))
    {
        return 0;
    }
    return DefWindowProcA(hwnd, WM_SYSKEYDOWN, wParam, lParam);
}

// Returns true while messages remain, so a caller taking one per pass knows whether the queue is
// drained.
bool TernAppBase::ProcessQueuedInput(bool oneOnly)
{
    while (!mInputQueue.empty())
    {
        // The message is copied and removed before it is routed, because routing can make the
        // window receive new messages that join the same queue. It is recorded before its effects
        // take place.
        const MSG msg = mInputQueue.front();
        mInputQueue.pop_front();
        RecordQueuedInput(msg);
        RouteQueuedInput(msg);
        if (oneOnly)
        {
            break;
        }
    }
    return !mInputQueue.empty();
}

void TernAppBase::RouteQueuedInput(const MSG& msg)
{
    // Tested before the playback check, so that closing the window also works during a replay and
    // without a widget manager.
    if (msg.message == WM_CLOSE)
    {
        mDemoClosed = true;
        Shutdown();
        return;
    }
    // During playback the recorded commands drive all of this.
    if (IsReplayingDemo() || mWidgetManager == nullptr)
    {
        return;
    }

    switch (msg.message)
    {
    case WM_MOVE:
        RouteMove(msg);
        break;
    case WM_SIZE:
        RouteSize(msg);
        break;
    case WM_ACTIVATEAPP:
        RouteActivateApp(msg);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        RouteKeyDown(msg);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Input is stamped with the time of the last timer tick, not with the clock, so the stamp
        // is only as fine as the ticks.
        mLastInputTime = mLastTimerTick;
        mWidgetManager->KeyUp(static_cast<int>(msg.wParam));
        break;
    case WM_CHAR:
        mLastInputTime = mLastTimerTick;
        mWidgetManager->KeyChar(static_cast<char>(msg.wParam));
        break;
    case WM_TIMER:
        RouteTimer();
        break;
    case WM_MOUSEWHEEL:
        // One notch is 120: a delta of 240 gives 2 and -120 gives -1. The division drops
        // fractions, so 60 gives 0.
        mWidgetManager->MouseWheel(static_cast<int8_t>(GET_WHEEL_DELTA_WPARAM(msg.wParam) / WHEEL_DELTA));
        break;
    default:
        if (IsMouseMessage(msg.message) && !mHidden)
        {
            RouteMouse(msg);
        }
        break;
    }
}

// Remembers where the window stands, for the next start.
void TernAppBase::RouteMove(const MSG& msg)
{
    // A full-screen position must not replace the remembered windowed one.
    if (msg.hwnd != mMainWindow || !mIsWindowedNow)
    {
        return;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    // A minimised or maximised window is skipped too, since it does not stand at its normal place.
    if (GetWindowPlacement(mMainWindow, &placement) && placement.showCmd == SW_SHOWNORMAL)
    {
        mPreferredX = placement.rcNormalPosition.left;
        mPreferredY = placement.rcNormalPosition.top;
    }
}

void TernAppBase::RouteSize(const MSG& msg)
{
    if (msg.hwnd != mMainWindow || mShutdown)
    {
        return;
    }
    ApplyMinimized(msg.wParam == SIZE_MINIMIZED);
}

// Callers must have a widget manager, as it is used unchecked here; RouteQueuedInput makes sure of
// that.
void TernAppBase::ApplyMinimized(bool minimized)
{
    // Acting only on a change keeps mutes and unmutes paired. With mMuteOnLostFocus set,
    // minimising a focused window mutes twice, here and in UpdateFocusState, taking the automatic
    // count from 0 to 2; restoring it as the active window undoes both.
    if (minimized != mMinimized)
    {
        mMinimized = minimized;
        if (minimized && mMuteOnLostFocus)
        {
            Mute(true);
        }
        else if (!minimized)
        {
            if (mMuteOnLostFocus)
            {
                Unmute(true);
            }
            mWidgetManager->MarkAllDirty();
        }
    }
    UpdateFocusState();
}

void TernAppBase::RouteActivateApp(const MSG& msg)
{
    if (msg.hwnd != mMainWindow || mHidden || mShutdown)
    {
        return;
    }
    ApplyActivation();
}

void TernAppBase::ApplyActivation()
{
    UpdateFocusState();
    // In full screen the whole picture is drawn again on return, as other programs may have
    // painted over it.
    if (mActive && !mIsWindowedNow)
    {
        mWidgetManager->MarkAllDirty();
    }
    if (!mActive && mURLOpenPending)
    {
        FinishURLOpen();
    }
}

void TernAppBase::RouteKeyDown(const MSG& msg)
{
    mLastInputTime = mLastTimerTick;
    const int key = static_cast<int>(msg.wParam);
    // This asks the widget manager rather than mCtrlDown and mAltDown, which change on arrival and
    // can be ahead of the queue. The D then carries on as an ordinary key.
    if (key == 'D' && mWidgetManager->mKeyDown[VK_CONTROL] && mWidgetManager->mKeyDown[VK_MENU])
    {
        mDebugKeysEnabled = !mDebugKeysEnabled;
    }
    if (mDebugKeysEnabled && HandleDebugKey(key))
    {
        return;
    }
    mWidgetManager->KeyDown(key);
}

// The update timer's tick: it times out a web address that never opened and
// notices the mouse leaving the window.
void TernAppBase::RouteTimer()
{
    if (mHidden || !mRunning)
    {
        return;
    }
    const uint32_t now = GetTickCount();
    // A long gap between ticks restarts the wait for the browser. With the last tick at 10000 and
    // this one at 10600, no timeout can strike until after 15600. The comparison has to come
    // before mLastTimerTick is overwritten.
    if (Elapsed(now, mLastTimerTick) > 500)
    {
        mTimerGapStart = now;
    }
    mLastTimerTick = now;
    CheckURLOpenTimeout(now);

    // Windows sends no ordinary mouse message when the pointer leaves, so each tick compares the
    // position with mMouseIn. Entering is usually noticed sooner, by RouteMouse.
    const bool inside = IsMouseInMainWindow();
    if (inside != mMouseIn)
    {
        RecordMouseInside(inside);
        if (!inside)
        {
            mWidgetManager->MouseExit();
        }
        mMouseIn = inside;
        UpdateSystemCursor();
    }
}

// Leaving the program means the browser came up; still holding the focus
// long after means it did not.
void TernAppBase::CheckURLOpenTimeout(uint32_t now)
{
    if (!mURLOpenPending || Elapsed(now, mTimerGapStart) <= 5000)
    {
        return;
    }
    // An inactive program settles the matter after 8 seconds; an active one is given until 12
    // before the opening counts as failed.
    if (!mActive && Elapsed(now, mURLOpenTime) > 8000)
    {
        FinishURLOpen();
    }
    else if (mActive && Elapsed(now, mURLOpenTime) > 12000)
    {
        OnURLOpenFailed(mPendingURL);
    }
}

bool TernAppBase::IsMouseInMainWindow() const
{
    POINT point = {0, 0};
    // Asking which window is under the point makes a spot covered by another window count as
    // outside.
    if (mMainWindow == nullptr || !GetCursorPos(&point) || WindowFromPoint(point) != mMainWindow)
    {
        return false;
    }
    RECT client = {0, 0, 0, 0};
    if (!ScreenToClient(mMainWindow, &point) || !GetClientRect(mMainWindow, &client))
    {
        return false;
    }
    // The title bar and borders are outside as well. In a client area 800 wide, x may run from 0
    // to 799.
    return point.x >= 0 && point.y >= 0 && point.x < client.right - client.left &&
           point.y < client.bottom - client.top;
}

void TernAppBase::RouteMouse(const MSG& msg)
{
    mLastInputTime = mLastTimerTick;
    // The coordinates are signed: during a captured drag the pointer can be left of the window,
    // and -10 must not be read as 65526.
    const int x = GET_X_LPARAM(msg.lParam);
    const int y = GET_Y_LPARAM(msg.lParam);
    // The position goes first, so the manager is up to date before it gets the button.
    mWidgetManager->MouseMotion(x, y);
    if (!mMouseIn)
    {
        RecordMouseInside(true);
        mMouseIn = true;
        UpdateSystemCursor();
    }

    const ButtonMessage* const button = FindButtonMessage(msg.message);
    if (button == nullptr)
    {
        return;
    }
    if (button->down)
    {
        // With the capture, the release reaches this window even when it happens outside. It is
        // given up only when no button is left down, so letting go of one of two keeps the drag
        // alive.
        SetCapture(msg.hwnd);
        mWidgetManager->MouseDown(x, y, button->code);
        return;
    }
    mWidgetManager->MouseUp(x, y, button->code);
    if (mWidgetManager->mActualDownButtons == 0)
    {
        ReleaseCapture();
    }
}

// Focus means active and not minimised. Only a change does anything, so repeated calls from the
// size and activation paths cannot unbalance the mute count.
void TernAppBase::UpdateFocusState()
{
    const bool focused = mActive && !mMinimized;
    if (focused == mHasFocus)
    {
        return;
    }
    mHasFocus = focused;
    if (focused)
    {
        if (mMuteOnLostFocus)
        {
            Unmute(true);
        }
        if (mWidgetManager != nullptr)
        {
            mWidgetManager->GotAppFocus();
        }
        OnActivated();
    }
    else
    {
        if (mMuteOnLostFocus)
        {
            Mute(true);
        }
        if (mWidgetManager != nullptr)
        {
            mWidgetManager->LostAppFocus();
        }
        OnDeactivated();
        ReleaseCapture();
        if (mWidgetManager != nullptr)
        {
            mWidgetManager->ReleaseMouseCapture();
            // Releases that happen while another program has the focus never arrive here, so the
            // buttons are forgotten now instead of staying down.
            mWidgetManager->mActualDownButtons = 0;
        }
    }
}

} // namespace Tern
