// The window procedure of both windows and the routing of queued input.
//
// The procedure answers painting, cursor, system-command and activation
// messages at once and queues input; the main loop drains the queue one
// message per pass before any timed update, so every input is seen by the
// widgets in order and before the update that follows it.

#include <cstdint>
#include <cstdio>

#include "framework/app/MouseCode.h"
#include "framework/app/PerfTimer.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/MessageBox.h"

namespace Tern
{

namespace
{

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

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
        return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
    }
}

// What each button message tells the widgets; anything else is no press.
struct ButtonMessage
{
    UINT message;
    int32_t code;
    bool down;
};

constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, MouseCode::LEFT, true},   {WM_LBUTTONDBLCLK, MouseCode::LEFT_DOUBLE, true},
    {WM_RBUTTONDOWN, MouseCode::RIGHT, true},  {WM_RBUTTONDBLCLK, MouseCode::RIGHT_DOUBLE, true},
    {WM_MBUTTONDOWN, MouseCode::MIDDLE, true}, {WM_MBUTTONDBLCLK, MouseCode::MIDDLE, true},
    {WM_LBUTTONUP, MouseCode::LEFT, false},    {WM_RBUTTONUP, MouseCode::RIGHT, false},
    {WM_MBUTTONUP, MouseCode::MIDDLE, false},
};

const ButtonMessage* FindButtonMessage(UINT message)
{
    for (const ButtonMessage& entry : kButtonMessages)
    {
        if (entry.message == message)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Milliseconds from `since` to `now`, correct across the 49-day wrap.
uint32_t Elapsed(uint32_t now, uint32_t since)
{
    return now - since;
}

} // namespace

LRESULT CALLBACK TernAppBase::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TernAppBase* const app = reinterpret_cast<TernAppBase*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (app == nullptr)
    {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return app->HandleWindowMessage(hwnd, message, wParam, lParam);
}

LRESULT TernAppBase::HandleWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (mIsScreenSaver)
    {
        LRESULT result = 0;
        if (ScreenSaverInputHook(hwnd, message, wParam, lParam, &result))
        {
            return result;
        }
    }

    if (message == WM_DESTROY)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "DESTROYED HWND: %d\r\n",
                      static_cast<int>(reinterpret_cast<intptr_t>(hwnd)));
        OutputDebugStringA(text);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_PAINT)
    {
        if (mInitDone && !mHidden)
        {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            if (mRunning)
            {
                PresentScreen(0);
            }
            EndPaint(hwnd, &paint);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_ENDSESSION)
    {
        Shutdown();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    if (IsQueuedMessage(message))
    {
        if (message == WM_ACTIVATEAPP && !mPlayingDemo && hwnd == mMainWindow)
        {
            mActive = wParam != 0;
        }
        if (mInputBlocked)
        {
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }

        if (IsKeyMessage(message))
        {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if (wParam == static_cast<WPARAM>(VK_CONTROL))
            {
                mCtrlDown = down;
            }
            else if (wParam == static_cast<WPARAM>(VK_MENU))
            {
                mAltDown = down;
            }
            if (down && HandleKeyWithModifiers(static_cast<int>(wParam), mCtrlDown, mAltDown))
            {
                return 0;
            }
        }

        if (mPlayingDemo)
        {
            if (message == WM_CHAR)
            {
                HandleDemoControlChar(static_cast<char>(wParam));
            }
            else if (message == WM_KEYDOWN)
            {
                HandleDebugKey(static_cast<int>(wParam));
            }
        }

        // Nothing counts after a close; timer ticks that pile up while the
        // loop is busy are worth one.
        bool queued = false;
        const bool afterClose = !mInputQueue.empty() && mInputQueue.back().message == WM_CLOSE;
        const bool repeatTimer =
            message == WM_TIMER && !mInputQueue.empty() && mInputQueue.back().message == WM_TIMER;
        if (!afterClose && !repeatTimer)
        {
            MSG msg = {};
            msg.hwnd = hwnd;
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            mInputQueue.push_back(msg);
            queued = true;
        }

        if (message == WM_SYSKEYDOWN)
        {
            if (wParam == static_cast<WPARAM>(VK_RETURN) && !mForceFullscreen && !mForceWindowed)
            {
                // Alt+Enter is the window's, not the widgets'.
                if (queued)
                {
                    mInputQueue.pop_back();
                }
                SetWindowedMode(!mWindowed);
                if (mWidgetManager != nullptr)
                {
                    for (int key = 0; key < WidgetManager::NUM_KEYS; ++key)
                    {
                        mWidgetManager->mKeyDown[key] = false;
                    }
                }
                return 0;
            }
            if (wParam != static_cast<WPARAM>(VK_F4))
            {
                return 0;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        if (message == WM_CLOSE)
        {
            // The queued copy shuts the application down.
            OnCloseRequested();
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    if (message == WM_SETCURSOR)
    {
        if (!mHidden)
        {
            UpdateSystemCursor();
        }
        return 1;
    }
    if (message == WM_ERASEBKGND)
    {
        return 1;
    }
    if (message == WM_NCLBUTTONDOWN)
    {
        // Returns once a drag of the window ends; that time is not caught up.
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        RestartTimeAccumulator(false);
        return result;
    }
    if (message == WM_SYSCHAR)
    {
        if (ConsumeSysChar(static_cast<char>(wParam)))
        {
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_SYSCOMMAND)
    {
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_MONITORPOWER)
        {
            mMonitorPowerTime = timeGetTime();
            mMonitorPowerSeen = true;
            if (mAllowMonitorPowersave && mLoaded)
            {
                return DefWindowProcA(hwnd, message, wParam, lParam);
            }
            return 0;
        }
        if (command == SC_SCREENSAVE)
        {
            if (!mLoaded || !mIsWindowedNow)
            {
                return 0;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (mNotifyMessage != 0 && message == mNotifyMessage)
    {
        // A second instance was started: this one comes to the front.
        if (mMainWindow != nullptr)
        {
            if (IsIconic(mMainWindow))
            {
                ShowWindow(mMainWindow, SW_RESTORE);
            }
            SetForegroundWindow(mMainWindow);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool TernAppBase::ProcessQueuedInput(bool oneOnly)
{
    while (!mInputQueue.empty())
    {
        const MSG msg = mInputQueue.front();
        mInputQueue.pop_front();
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
    const UINT message = msg.message;
    if (message == WM_CLOSE)
    {
        mDemoClosed = true;
        Shutdown();
        return;
    }
    // During playback the recorded commands drive all of this.
    if (mPlayingDemo || mWidgetManager == nullptr)
    {
        return;
    }

    switch (message)
    {
    case WM_MOVE:
        if (msg.hwnd == mMainWindow && mIsWindowedNow)
        {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof(placement);
            if (GetWindowPlacement(mMainWindow, &placement) && placement.showCmd == SW_SHOWNORMAL)
            {
                mPreferredX = placement.rcNormalPosition.left;
                mPreferredY = placement.rcNormalPosition.top;
            }
        }
        return;

    case WM_SIZE:
        if (msg.hwnd == mMainWindow && !mShutdown)
        {
            const bool minimized = msg.wParam == SIZE_MINIMIZED;
            if (minimized != mMinimized)
            {
                mMinimized = minimized;
                if (minimized)
                {
                    if (mMuteOnLostFocus)
                    {
                        Mute(true);
                    }
                }
                else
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
        return;

    case WM_ACTIVATEAPP:
        if (msg.hwnd == mMainWindow && !mHidden && !mShutdown)
        {
            UpdateFocusState();
            if (mActive && !mIsWindowedNow)
            {
                mWidgetManager->MarkAllDirty();
            }
            if (!mActive && mURLOpenPending)
            {
                FinishURLOpen();
            }
        }
        return;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        mLastInputTime = mLastTimerTick;
        const int key = static_cast<int>(msg.wParam);
        if (key == 'D' && mWidgetManager->mKeyDown[VK_CONTROL] && mWidgetManager->mKeyDown[VK_MENU])
        {
            // The confirmation sound of the original system has no
            // counterpart here.
            mDebugKeysEnabled = !mDebugKeysEnabled;
        }
        if (mDebugKeysEnabled && HandleDebugKey(key))
        {
            return;
        }
        mWidgetManager->KeyDown(key);
        return;
    }

    case WM_KEYUP:
    case WM_SYSKEYUP:
        mLastInputTime = mLastTimerTick;
        mWidgetManager->KeyUp(static_cast<int>(msg.wParam));
        return;

    case WM_CHAR:
        mLastInputTime = mLastTimerTick;
        mWidgetManager->KeyChar(static_cast<char>(msg.wParam));
        return;

    case WM_TIMER:
    {
        if (mHidden || !mRunning)
        {
            return;
        }
        const uint32_t now = GetTickCount();
        if (Elapsed(now, mLastTimerTick) > 500)
        {
            mTimerGapStart = now;
        }
        mLastTimerTick = now;

        if (mURLOpenPending && Elapsed(now, mTimerGapStart) > 5000)
        {
            if (!mActive && Elapsed(now, mURLOpenTime) > 8000)
            {
                FinishURLOpen();
            }
            else if (mActive && Elapsed(now, mURLOpenTime) > 12000)
            {
                OnURLOpenFailed(mPendingURL);
            }
        }

        POINT point = {0, 0};
        bool inside = false;
        if (mMainWindow != nullptr && GetCursorPos(&point))
        {
            const HWND under = WindowFromPoint(point);
            RECT client = {0, 0, 0, 0};
            if (under == mMainWindow && ScreenToClient(mMainWindow, &point) &&
                GetClientRect(mMainWindow, &client))
            {
                inside = point.x >= 0 && point.y >= 0 && point.x < client.right - client.left &&
                         point.y < client.bottom - client.top;
            }
        }
        if (inside != mMouseIn)
        {
            if (!inside)
            {
                mWidgetManager->MouseExit();
            }
            mMouseIn = inside;
            UpdateSystemCursor();
        }
        return;
    }

    case WM_MOUSEWHEEL:
        mWidgetManager->MouseWheel(static_cast<int8_t>(GET_WHEEL_DELTA_WPARAM(msg.wParam) / WHEEL_DELTA));
        return;

    default:
        break;
    }

    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && !mHidden)
    {
        mLastInputTime = mLastTimerTick;
        const int x = GET_X_LPARAM(msg.lParam);
        const int y = GET_Y_LPARAM(msg.lParam);
        mWidgetManager->MouseMotion(x, y);
        if (!mMouseIn)
        {
            mMouseIn = true;
            UpdateSystemCursor();
        }

        const ButtonMessage* const button = FindButtonMessage(message);
        if (button != nullptr && button->down)
        {
            SetCapture(msg.hwnd);
            mWidgetManager->MouseDown(x, y, button->code);
        }
        else if (button != nullptr)
        {
            mWidgetManager->MouseUp(x, y, button->code);
            if (mWidgetManager->mActualDownButtons == 0)
            {
                ReleaseCapture();
            }
        }
    }
}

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
            mWidgetManager->mActualDownButtons = 0;
        }
    }
}

bool TernAppBase::HandleDebugKey(int key)
{
    const bool shift = mWidgetManager != nullptr && mWidgetManager->mKeyDown[VK_SHIFT];
    switch (key)
    {
    case 'R':
        return mAltDown;

    case VK_F2:
        if (!IsPerfRecording())
        {
            StartPerfRecords();
        }
        else
        {
            StopPerfRecords();
            ShowMessageBox(GetPerfResults(), "Perf Results", MB_OK);
            RestartTimeAccumulator(false);
        }
        return false;

    case VK_F3:
    {
        const bool wasOn = mOverlaysOn;
        if (shift)
        {
            mOverlaysOn = true;
            mOverlayMode = mOverlayMode == 0 ? 1 : 0;
        }
        else
        {
            mOverlaysOn = !mOverlaysOn;
        }
        if (mOverlaysOn && !wasOn)
        {
            if (mWidgetManager != nullptr)
            {
                mWidgetManager->MarkAllDirty();
            }
            mFPSFrameCount = 0;
            mFPSStartTime = timeGetTime();
        }
        return false;
    }

    case VK_F8:
        if (shift)
        {
            Set3DAcceleration(!Is3DAccelerated(), true);
            ShowMessageBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch",
                           MB_OK);
        }
        else
        {
            ShowMessageBox(BuildVideoStats(), "Video Stats", MB_OK);
        }
        return true;

    case VK_F10:
        return true;

    case VK_F11:
        // Screenshots and the image dump are not in this build yet.
        return true;

    default:
        return false;
    }
}

std::string TernAppBase::BuildVideoStats()
{
    std::string text;
    char line[128];
    if (mDDInterface == nullptr)
    {
        return "No display.";
    }
    std::snprintf(line, sizeof(line), "Mode: %s %dx%d, %d bits, %u Hz\r\n",
                  mIsWindowedNow ? "Windowed" : "Full Screen", static_cast<int>(mDDInterface->mWidth),
                  static_cast<int>(mDDInterface->mHeight), static_cast<int>(mDDInterface->mBitCount),
                  static_cast<unsigned>(mDDInterface->mRefreshRate));
    text += line;
    std::snprintf(line, sizeof(line), "3D: %s (supported: %s, recommended: %s)\r\n",
                  Is3DAccelerated() ? "ON" : "OFF", Is3DSupported() ? "Yes" : "No",
                  Is3DRecommended() ? "Yes" : "No");
    text += line;
    std::snprintf(line, sizeof(line), "Draw in video memory: %s\r\n", mDrawInVideoMemory ? "Yes" : "No");
    text += line;
    size_t images = 0;
    {
        CritSectLock lock(GetDisplayLock());
        images = mMemoryImages.size();
    }
    std::snprintf(line, sizeof(line), "Images: %zu\r\nSurface images: %zu\r\n", images,
                  mDDInterface->mDDImages.size());
    text += line;
    return text;
}

bool TernAppBase::HandleDemoControlChar(char character)
{
    const int32_t frameMs = mFrameTimeMs > 0 ? mFrameTimeMs : 1;
    int32_t secondsBeforeEnd = -1;
    switch (character)
    {
    case '+':
        mUpdateSpeed *= 1.5;
        return true;
    case '-':
        mUpdateSpeed *= 2.0 / 3.0;
        return true;
    case '=':
        mUpdateSpeed = 1.0;
        return true;
    case '0':
        secondsBeforeEnd = 0;
        break;
    case '4':
        secondsBeforeEnd = 120;
        break;
    case '5':
        secondsBeforeEnd = 90;
        break;
    case '6':
        secondsBeforeEnd = 60;
        break;
    case '7':
        secondsBeforeEnd = 30;
        break;
    case '8':
        secondsBeforeEnd = 10;
        break;
    case '9':
        secondsBeforeEnd = 5;
        break;
    case 'J':
    case 'j':
    case 'L':
    case 'l':
        // The jump and marker dialogs come with the dialogs.
        return true;
    case 'M':
    case 'm':
        mDemoFastForward = true;
        return true;
    case 'N':
    case 'n':
        mDemoStep = true;
        mDemoJumpTarget = mUpdateCount + 1;
        return true;
    case 'P':
    case 'p':
        mDemoPaused = !mDemoPaused;
        RestartTimeAccumulator(false);
        return true;
    case 'S':
    case 's':
        if (mMusicVolume != 0.0)
        {
            mDemoMusicVolume = mMusicVolume;
            SetMusicVolume(0.0);
        }
        else
        {
            SetMusicVolume(mDemoMusicVolume);
        }
        if (mSfxVolume != 0.0)
        {
            mDemoSfxVolume = mSfxVolume;
            SetSfxVolume(0.0);
        }
        else
        {
            SetSfxVolume(mDemoSfxVolume);
        }
        return true;
    default:
        return false;
    }
    const int64_t target =
        static_cast<int64_t>(mDemoEndUpdate) - static_cast<int64_t>(secondsBeforeEnd) * 1000 / frameMs;
    mDemoJumpTarget = static_cast<int32_t>(target > 0 ? target : 0);
    return true;
}

bool TernAppBase::ScreenSaverInputHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    (void)lParam;
    // Once the screen saver is ending its close goes the ordinary way.
    if (mScreenSaverEnding)
    {
        return false;
    }
    const bool afterMonitorPower = mMonitorPowerSeen && Elapsed(timeGetTime(), mMonitorPowerTime) < 1000;
    bool end = false;
    bool consume = false;

    switch (message)
    {
    case WM_CREATE:
        GetCursorPos(&mScreenSaverMousePos);
        mScreenSaverMouseMoves = 0;
        return false;

    case WM_SYSCOMMAND:
    {
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_CLOSE ||
            command == SC_SCREENSAVE)
        {
            *result = 0;
            return true;
        }
        return false;
    }

    case WM_MOUSEMOVE:
    {
        if (afterMonitorPower)
        {
            return false;
        }
        POINT point = {0, 0};
        GetCursorPos(&point);
        if (point.x == mScreenSaverMousePos.x && point.y == mScreenSaverMousePos.y)
        {
            return false;
        }
        mScreenSaverMousePos = point;
        ++mScreenSaverMouseMoves;
        if (mScreenSaverMouseMoves <= 3)
        {
            *result = 0;
            return true;
        }
        end = true;
        break;
    }

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        end = wParam == 0 && !afterMonitorPower;
        break;

    case WM_CLOSE:
        end = true;
        break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        end = true;
        consume = true;
        break;

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        end = !afterMonitorPower;
        consume = end;
        break;

    default:
        break;
    }

    if (!end)
    {
        return false;
    }
    // No password check here: the desktop's own locker guards the session.
    mScreenSaverEnding = true;
    if (message != WM_CLOSE)
    {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    if (consume)
    {
        *result = 0;
        return true;
    }
    return false;
}

} // namespace Tern
