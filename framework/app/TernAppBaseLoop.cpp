// The main loop: message pumping, queued input, fixed update steps paced by
// a time accumulator or by the display's refresh, drawing and presenting,
// and the idle watch that lets the screen saver start.

#include <cmath>
#include <cstdio>

#include "framework/app/DSoundManager.h"
#include "framework/app/MusicInterface.h"
#include "framework/app/PerfTimer.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/Widget.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "platform/win32/Clock.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/Thread.h"

namespace Tern
{

namespace
{

// Most real time one pass may catch up on.
constexpr double kMaxAccumulatedMs = 200.0;
// A vsync second (100 updates at 10 ms) done this fast was not paced by the
// display; this many in a row and the display's pacing is not trusted.
constexpr int32_t kFastSecondMs = 800;
constexpr int32_t kFastSecondsForBroken = 3;

// Times are tick counts that wrap after 49 days: compare them by their
// signed difference.
int32_t TimeDiff(uint32_t later, uint32_t earlier)
{
    return static_cast<int32_t>(later - earlier);
}

// Keeps the process-wide nesting counter raised for a scope.
class NestingScope
{
public:
    NestingScope() { UpdateNestingCounter(false); }
    ~NestingScope() { UpdateNestingCounter(true); }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

} // namespace

void TernAppBase::MainLoop()
{
    while (!mShutdown)
    {
        if (mExitPump)
        {
            mExitPump = false;
        }
        StepUntilUpdated();
    }
}

void TernAppBase::StepUntilUpdated()
{
    bool updated = false;
    while (PumpAndStep(updated) && !updated)
    {
    }
}

bool TernAppBase::PumpAndStep(bool& updated)
{
    updated = false;
    if (mExitPump)
    {
        return false;
    }
    if (mStepState == STEP_DONE)
    {
        mStepState = STEP_PUMP;
    }
    ++mUpdateDepth;

    if (mStepState == STEP_PUMP)
    {
        MSG msg;
        while (!mShutdown && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        ReplayDueDemoCommands();
        // Input is taken one message per pass, so every message is seen
        // before the next timed update.
        ProcessQueuedInput(true);
        if (mInputQueue.empty())
        {
            mStepState = STEP_TIMED;
        }
    }
    else
    {
        const int32_t updatesBefore = mUpdateCount;
        ProcessTimeStep(true);
        updated = mUpdateCount != updatesBefore;
    }

    --mUpdateDepth;
    return true;
}

void TernAppBase::RestartTimeAccumulator(bool withGrace)
{
    mLastAccumulateTime = timeGetTime();
    mTimeAccumulator = 0.0;
    if (withGrace)
    {
        mGraceMs = 1000;
    }
}

void TernAppBase::AccumulateFrameTime()
{
    const uint32_t now = timeGetTime();
    if (mLastAccumulateTime != 0)
    {
        const uint32_t elapsed = now - mLastAccumulateTime;
        mTimeAccumulator += static_cast<double>(elapsed);
        if (mTimeAccumulator > kMaxAccumulatedMs)
        {
            mTimeAccumulator = kMaxAccumulatedMs;
        }
        if (mGraceMs > 0)
        {
            mGraceMs =
                elapsed >= static_cast<uint32_t>(mGraceMs) ? 0 : mGraceMs - static_cast<int32_t>(elapsed);
        }
    }
    mLastAccumulateTime = now;
}

void TernAppBase::DeleteDeferredWidgets()
{
    // A dialog's WaitForResult still reads its dialog, however deep the
    // update that closed it.
    if (mDialogWaitDepth > 0)
    {
        return;
    }
    NestingScope nesting;
    std::list<std::pair<int32_t, Widget*>>::iterator it = mDeferredDeletes.begin();
    while (it != mDeferredDeletes.end())
    {
        if (it->first >= mUpdateDepth)
        {
            Widget* const widget = it->second;
            // Unlinked first: the widget's destructor may defer more.
            it = mDeferredDeletes.erase(it);
            delete widget;
        }
        else
        {
            ++it;
        }
    }
}

void TernAppBase::CheckVSyncMisses()
{
    if (mFrameTimeMs <= 0)
    {
        return;
    }
    ++mVSyncCheckUpdates;
    const int32_t updatesPerSecond = static_cast<int32_t>(std::ceil(1000.0 / mFrameTimeMs));
    if (mVSyncCheckUpdates < updatesPerSecond)
    {
        return;
    }
    const uint32_t now = timeGetTime();
    if (now - mVSyncCheckTime > static_cast<uint32_t>(kFastSecondMs))
    {
        mVSyncMisses = 0;
    }
    else if (++mVSyncMisses >= kFastSecondsForBroken)
    {
        mVSyncBroken = true;
    }
    mVSyncCheckTime = now;
    mVSyncCheckUpdates = 0;
}

bool TernAppBase::ProcessTimeStep(bool allowSleep)
{
    if (mShutdownRequested)
    {
        Shutdown();
    }

    // A refresh rate of 0 cannot pace anything: the clock does then.
    const bool vsyncTimed = !mPlayingDemo && mVSyncUpdates && !mLastDrawWasEmpty && !mVSyncBroken &&
                            mRefreshRate > 0 && (!mIsWindowedNow || (mWaitForVSync && !mSoftVSyncWait));

    if (mPlayingDemo && IsDemoJumping() && FastForwardDemo())
    {
        return true;
    }
    if (mPlayingDemo && mFastForwardMuted && !IsDemoJumping())
    {
        mFastForwardMuted = false;
        if (mSoundManager != nullptr)
        {
            mSoundManager->StopAllChannels();
        }
        Unmute(true);
    }

    if (mDemoPaused || mUpdateSpeed <= 0.0)
    {
        DeleteDeferredWidgets();
        return true;
    }

    // The step's length in ms and how many updates it is worth.
    double stepMs = mFrameTimeMs / mUpdateSpeed;
    double share = 1.0;
    if (vsyncTimed)
    {
        stepMs = 1000.0 / mRefreshRate / mUpdateSpeed;
        if (mFrameTimeMs > 0)
        {
            share = 1000.0 / (static_cast<double>(mRefreshRate) * mFrameTimeMs);
        }
    }

    const uint32_t passStart = timeGetTime();
    if (!vsyncTimed)
    {
        AccumulateFrameTime();
    }

    if (mStepState == STEP_TIMED)
    {
        ++mUpdateBurst;
        if (!TimedStepDrawsInstead(stepMs, vsyncTimed))
        {
            RunTimedUpdate();
            return true;
        }
    }
    else if (mStepState == STEP_CATCH_UP)
    {
        CatchUpAfterUpdate(stepMs, share, vsyncTimed);
        return true;
    }
    return DrawOrSleep(stepMs, passStart, allowSleep);
}

bool TernAppBase::IsDemoJumping() const
{
    return mUpdateCount < mDemoJumpTarget || mDemoFastForward;
}

// Runs updates without waiting, muted, drawing about once a second (or once
// per single step). True when the pass ends here; false once the jump is
// over and the pass goes on as usual.
bool TernAppBase::FastForwardDemo()
{
    if (!mFastForwardMuted && !mDemoStep)
    {
        Mute(true);
        mFastForwardMuted = true;
    }
    do
    {
        RestartTimeAccumulator(false);
        if (!RunUpdate())
        {
            mStepState = STEP_DONE;
            return true;
        }
        // Playback is never paced by the display, so a step is worth
        // exactly one update.
        UpdateFraction(1.0f);
        const uint32_t now = timeGetTime();
        if (now - mFastForwardDrawTime >= 1000u || mDemoStep)
        {
            mDemoStep = false;
            mFastForwardDrawTime = now;
            DrawFrame();
            return true;
        }
    } while (IsDemoJumping());
    return false;
}

// A burst of updates gives way to a draw so the screen keeps up; otherwise
// a draw comes first while the accumulated time does not fill a step.
bool TernAppBase::TimedStepDrawsInstead(double stepMs, bool vsyncTimed) const
{
    if (mUpdateBurst >= static_cast<int32_t>(std::ceil(mUpdateSpeed * 10.0)) && mLoaded)
    {
        return true;
    }
    if (vsyncTimed)
    {
        return mHasPendingDraw && static_cast<int32_t>(stepMs * 0.75) > mTimeAccumulator;
    }
    return mTimeAccumulator < stepMs;
}

void TernAppBase::RunTimedUpdate()
{
    if (!mPlayingDemo && mUpdateSpeed == 1.0)
    {
        CheckVSyncMisses();
    }
    if (RunUpdate())
    {
        mStepState = STEP_CATCH_UP;
    }
    else if (IsReplayingDemo())
    {
        // A due record waits: back to the pump, which replays it.
        mStepState = STEP_DONE;
    }
    mHasPendingDraw = true;
    DeleteDeferredWidgets();
}

// After an update: the whole updates a refresh is worth beyond the first,
// then the fractional one, and the step's time taken off the accumulator.
void TernAppBase::CatchUpAfterUpdate(double stepMs, double share, bool vsyncTimed)
{
    mStepState = STEP_DONE;
    mFractionAccumulator += share - 1.0;
    DeleteDeferredWidgets();
    while (mFractionAccumulator >= 1.0)
    {
        ReplayDueDemoCommands();
        ++mUpdateBurst;
        if (!RunUpdate())
        {
            break;
        }
        DeleteDeferredWidgets();
        mFractionAccumulator -= 1.0;
    }
    UpdateFraction(static_cast<float>(share));
    DeleteDeferredWidgets();
    mTimeAccumulator -= stepMs;
    if (vsyncTimed)
    {
        mTimeAccumulator -= 0.2;
        if (mTimeAccumulator < 0.0)
        {
            mTimeAccumulator = 0.0;
        }
    }
    if (mGraceMs > 0)
    {
        mTimeAccumulator = 0.0;
    }
    DeleteDeferredWidgets();
}

// Ends the pass with the pending draw, or sleeps out the rest of the step.
// False when it would have to sleep and may not.
bool TernAppBase::DrawOrSleep(double stepMs, uint32_t passStart, bool allowSleep)
{
    mStepState = STEP_DONE;
    mUpdateBurst = 0;
    int32_t slept = 0;
    if (mHasPendingDraw)
    {
        DrawFrame();
    }
    else
    {
        const int32_t sleepMs = static_cast<int32_t>(stepMs - mTimeAccumulator);
        if (sleepMs > 0)
        {
            if (!allowSleep)
            {
                return false;
            }
            ++mSleepCount;
            Sleep(static_cast<DWORD>(sleepMs));
            slept = sleepMs;
        }
    }
    if (mYieldMainThread && !YieldToLoader(passStart, slept, allowSleep))
    {
        return false;
    }
    DeleteDeferredWidgets();
    return true;
}

// Gives the loading thread about twice the time this pass worked, at most
// a quarter second. False when it would have to sleep and may not.
bool TernAppBase::YieldToLoader(uint32_t passStart, int32_t slept, bool allowSleep)
{
    const int32_t worked = TimeDiff(timeGetTime(), passStart) - slept;
    int32_t extra = 2 * worked - slept;
    if (extra > 250)
    {
        extra = 250;
    }
    if (extra <= 0)
    {
        return true;
    }
    if (!allowSleep)
    {
        return false;
    }
    Sleep(static_cast<DWORD>(extra));
    return true;
}

void TernAppBase::HandOverLoading()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    mLoaded = true;
    mYieldMainThread = false;
    OnLoadingDone();
}

bool TernAppBase::RunUpdate()
{
    if (mSystemIdle)
    {
        return false;
    }
    if (IsReplayingDemo())
    {
        if (mLoadingThreadCompleted && !mLoaded && mDemoLoadingComplete)
        {
            HandOverLoading();
        }
        // The recording decides when loading was done and when a record is
        // due; until then no update may run.
        if (mLoaded != mDemoLoadingComplete || mUpdateCount == mLastDemoUpdate)
        {
            return false;
        }
    }
    else if (mLoadingThreadCompleted && !mLoaded)
    {
        HandOverLoading();
        RecordLoadingComplete();
    }
    UpdateOneFrame();
    return true;
}

void TernAppBase::UpdateOneFrame()
{
    ++mUpdateCount;
    if (!mMinimized && mWidgetManager->UpdateFrame())
    {
        ++mChangedUpdateCount;
    }
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->Update();
    }
}

void TernAppBase::UpdateFraction(float fraction)
{
    if (mVSyncUpdates && !mMinimized)
    {
        mWidgetManager->UpdateFrameF(fraction);
    }
}

bool TernAppBase::DrawFrame()
{
    NestingScope nesting;
    const uint32_t frameStart = timeGetTime();

    if (mPresentFailed)
    {
        PresentScreen(0);
    }
    else
    {
        if (frameStart - mIdleWatchTime > 1000u)
        {
            mIdleWatchTime = frameStart;
            IdleWatch();
        }

        if (!mSystemIdle)
        {
            mDrawingWidgets = true;
            const bool drewWidgets = mWidgetManager->DrawDirtyWidgets();
            mDrawingWidgets = false;

            const uint32_t now = timeGetTime();
            const bool due = drewWidgets || TimeDiff(now, mLastDrawStart) > 999 || mForceRedraw;
            if (due && TimeDiff(now, mNextDrawTime) >= 0)
            {
                mLastDrawWasEmpty = false;
                ++mDrawCount;
                mDrawTime += TimeDiff(now, frameStart);
                DrawOverlay();

                if (mWaitForVSync && mIsWindowedNow && mSoftVSyncWait && mDDInterface != nullptr)
                {
                    const int32_t period = mDDInterface->mFrameMilliseconds;
                    const int32_t since = TimeDiff(timeGetTime(), mLastDrawStart);
                    if (since < period)
                    {
                        Sleep(static_cast<DWORD>(period - since));
                    }
                }

                mLastDrawStart = timeGetTime();
                PresentScreen(0);
                AccumulateFrameTime();
                const uint32_t presented = timeGetTime();
                mScreenBltTime = TimeDiff(presented, mLastDrawStart);

                uint32_t next = presented;
                if (mLoadingThreadStarted && !mLoadingThreadCompleted)
                {
                    // While loading, draw about every 50 ms at most.
                    const int32_t frameTime = TimeDiff(presented, frameStart);
                    next = mNextDrawTime + static_cast<uint32_t>(frameTime < 16 ? 50 : frameTime + 35);
                    if (TimeDiff(next, presented) <= 0)
                    {
                        next = presented;
                    }
                }
                mNextDrawTime = next;
                mAnythingDrawn = true;
                mHasPendingDraw = false;
                mForceRedraw = false;
                return true;
            }
        }
    }

    mHasPendingDraw = false;
    mLastDrawWasEmpty = true;
    return false;
}

// The debug overlay: frames per second or the mouse position, bottom right.
void TernAppBase::DrawOverlay()
{
    if (!mOverlaysOn)
    {
        if (mOverlayFont != nullptr)
        {
            // Take the last overlay off the screen.
            delete mOverlayFont;
            mOverlayFont = nullptr;
            mWidgetManager->MarkAllDirty();
        }
        return;
    }
    Image* const screen = mWidgetManager->mImage;
    if (screen == nullptr)
    {
        return;
    }

    ++mFPSFrameCount;
    const uint32_t now = timeGetTime();
    const uint32_t counted = now - mFPSStartTime;
    if (counted >= 1000u)
    {
        mFPSShown = static_cast<int32_t>(static_cast<uint32_t>(mFPSFrameCount) * 1000u / counted);
        mFPSFrameCount = 0;
        mFPSStartTime = now;
    }

    if (mOverlayFont == nullptr)
    {
        mOverlayFont = new SysFont(this, "Tahoma", 8);
    }
    char text[32];
    if (mOverlayMode == 0)
    {
        std::snprintf(text, sizeof(text), "FPS: %d", mFPSShown);
    }
    else
    {
        std::snprintf(text, sizeof(text), "%d,%d", mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    }

    const int width = 50;
    const int height = mOverlayFont->GetHeight();
    const int x = mWidth - width - 10;
    const int y = mHeight - height - 10;
    Graphics g(screen);
    g.SetColor(Color(32, 32, 32));
    g.FillRect(x, y, width, height);
    g.SetFont(mOverlayFont);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(text, x + 2, y + mOverlayFont->GetAscent());
}

void TernAppBase::PresentScreen(uint32_t flags)
{
    (void)flags;
    if (mDrawingWidgets || mShutdown || mSystemIdle || mDDInterface == nullptr)
    {
        return;
    }

    if (mDDInterface->Redraw(nullptr))
    {
        mPresentFailed = false;
        mPresentRetryTime = 0;
    }
    else
    {
        mPresentFailed = true;
        // A failed frame says nothing about the render target any more.
        gD3DRenderTargetFailed = false;
        const uint32_t now = timeGetTime();
        if (!mMinimized && (mActive || (mIsWindowedNow && now - mPresentRetryTime > 1000u)))
        {
            mPresentRetryTime = now;
            ReleaseScreenImage();
            OnDisplayReset();
            DropAllImageCaches();
            const DDInterface::Result result = mDDInterface->Init(mMainWindow, mIsWindowedNow);
            RecordDisplayState();
            if (result == DDInterface::RESULT_OK)
            {
                OnDisplayStarted();
                RestartTimeAccumulator(false);
            }
            else if (result == DDInterface::RESULT_INVALID_COLORDEPTH && mIsWindowedNow)
            {
                if (mActive)
                {
                    SetWindowedMode(false);
                    mForceFullscreen = true;
                }
            }
            else if (result == DDInterface::RESULT_3D_FAIL)
            {
                Set3DAcceleration(false, true);
            }
        }
    }
    ++mPresentCount;
}

void TernAppBase::IdleWatch()
{
    if (!mIsWindowedNow || mIsScreenSaver)
    {
        return;
    }
    const uint32_t now = timeGetTime();
    if (mScreenSaverCheckTime == 0 || now - mScreenSaverCheckTime >= 10000u)
    {
        mScreenSaverCheckTime = now;
        int timeout = 0;
        SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
        mIdleThresholdMs = timeout >= 3 ? static_cast<uint32_t>(timeout - 2) * 1000u : 1000u;
        BOOL active = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
        mScreenSaverActive = active != FALSE;
        if (!mScreenSaverActive)
        {
            mSystemIdle = false;
        }
    }

    uint32_t lastInput = now;
    LASTINPUTINFO info = {sizeof(LASTINPUTINFO), 0};
    if (mHaveGetLastInputInfo && GetLastInputInfo(&info) && TimeDiff(info.dwTime, now) < 0)
    {
        lastInput = info.dwTime;
    }
    const uint32_t sinceInput = now - lastInput;

    if (!mScreenSaverActive)
    {
        return;
    }
    if (mSystemIdle)
    {
        BOOL running = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
        if (!running && sinceInput < mIdleThresholdMs)
        {
            mSystemIdle = false;
            mWidgetManager->MarkAllDirty();
        }
    }
    else if (sinceInput > mIdleThresholdMs)
    {
        mSystemIdle = true;
    }
}

void TernAppBase::WriteRunStatistics()
{
    char line[96];
    const uint32_t runMs = timeGetTime() - mRunStartTime;
    std::snprintf(line, sizeof(line), "Seconds       = %g\r\n", runMs * 0.001);
    OutputDebugStringA(line);
    std::snprintf(line, sizeof(line), "Sleep Count   = %d\r\n", mSleepCount);
    OutputDebugStringA(line);
    std::snprintf(line, sizeof(line), "Update Count  = %d\r\n", mUpdateCount);
    OutputDebugStringA(line);
    std::snprintf(line, sizeof(line), "Draw Count    = %d\r\n", mDrawCount);
    OutputDebugStringA(line);
    std::snprintf(line, sizeof(line), "Draw Time     = %d\r\n", mDrawTime);
    OutputDebugStringA(line);
    std::snprintf(line, sizeof(line), "Screen Blt    = %d\r\n", mScreenBltTime);
    OutputDebugStringA(line);
    const int64_t spent = static_cast<int64_t>(mDrawTime) + mScreenBltTime;
    if (spent > 0)
    {
        std::snprintf(line, sizeof(line), "Avg FPS       = %d\r\n",
                      static_cast<int>(static_cast<int64_t>(mDrawCount) * 1000 / spent));
        OutputDebugStringA(line);
    }
}

} // namespace Tern
