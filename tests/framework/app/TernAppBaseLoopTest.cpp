// The fixed-step loop on a clock the tests move by hand.

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/Widget.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Clock.h"
#include "tests/support/FakeClock.h"

namespace
{

// Always changed: every update asks for a draw.
class CountingWidget : public Tern::Widget
{
public:
    int mUpdates = 0;

    CountingWidget() { Resize(0, 0, 16, 16); }

    void Update() override
    {
        ++mUpdates;
        MarkDirty();
    }
};

class LoopApp : public Tern::TernAppBase
{
public:
    std::vector<int> mUpdatesAtDraws;
    std::vector<float> mFractions;
    std::function<void()> mBeforeDraw;

    bool DrawFrame() override
    {
        if (mBeforeDraw)
        {
            mBeforeDraw();
        }
        const bool drew = TernAppBase::DrawFrame();
        if (drew)
        {
            mUpdatesAtDraws.push_back(mUpdateCount);
        }
        return drew;
    }

    void UpdateFraction(float fraction) override
    {
        mFractions.push_back(fraction);
        TernAppBase::UpdateFraction(fraction);
    }
};

class LoopTest : public ::testing::Test
{
protected:
    // The clock comes first: the application notes its draw times at
    // construction.
    void MakeApp(LONGLONG startMs = Platform::FakeClock::kDefaultStartMs)
    {
        TearDown();
        mClock.reset(new Platform::ScopedFakeClock(startMs));
        mApp.reset(new LoopApp);
        mApp->mLoaded = true;
        mApp->mVSyncCheckTime = timeGetTime();
        mWidget.reset(new CountingWidget);
        mApp->mWidgetManager->AddWidget(mWidget.get());
    }

    void TearDown() override
    {
        if (mApp != nullptr && mWidget != nullptr && mWidget->mWidgetManager != nullptr)
        {
            mApp->mWidgetManager->RemoveWidget(mWidget.get());
        }
        mApp.reset();
        mWidget.reset();
        mClock.reset();
    }

    // Passes until the loop first sleeps (nothing owed any more).
    void RunUntilSleep()
    {
        for (int pass = 0; pass < 10000 && mClock->GetSleepCalls() == 0; ++pass)
        {
            bool updated = false;
            mApp->PumpAndStep(updated);
        }
        ASSERT_GT(mClock->GetSleepCalls(), 0) << "the loop never ran out of work";
    }

    void RunUntilFractions(size_t count)
    {
        for (int pass = 0; pass < 100000 && mApp->mFractions.size() < count; ++pass)
        {
            bool updated = false;
            mApp->PumpAndStep(updated);
        }
        ASSERT_EQ(mApp->mFractions.size(), count);
    }

    std::unique_ptr<Platform::ScopedFakeClock> mClock;
    std::unique_ptr<LoopApp> mApp;
    std::unique_ptr<CountingWidget> mWidget;
};

// The burst counter is raised before it is compared with its limit, so a
// burst of ceil(speed x 10) passes holds one update fewer than that.
TEST_F(LoopTest, StallCatchUpIsClampedAndABurstDrawsAfterOneUpdateLessThanItsLimit)
{
    struct Case
    {
        double speed;
        int updates;
        std::vector<int> updatesAtDraws;
    };
    const Case cases[] = {
        {1.0, 20, {9, 18, 20}},  // 200 ms of 10 ms steps
        {2.0, 40, {19, 38, 40}}, // 200 ms of 5 ms steps, bursts of 20
    };
    for (const Case& c : cases)
    {
        MakeApp();
        mApp->mUpdateSpeed = c.speed;
        mApp->RestartTimeAccumulator(false);
        mClock->Advance(5000);
        RunUntilSleep();
        EXPECT_EQ(mApp->mUpdateCount, c.updates) << c.speed;
        EXPECT_EQ(mWidget->mUpdates, c.updates) << c.speed;
        EXPECT_EQ(mApp->mUpdatesAtDraws, c.updatesAtDraws) << c.speed;
        EXPECT_EQ(mApp->mDrawCount, static_cast<int>(c.updatesAtDraws.size())) << c.speed;
    }
}

TEST_F(LoopTest, ZeroRefreshRateOrFrameTimeFallsBackToTheClock)
{
    struct Case
    {
        int32_t refreshRate;
        int32_t frameTimeMs;
        float share; // what each step is worth
    };
    const Case cases[] = {{0, 10, 1.0f}, {60, 0, 1.0f}};
    for (const Case& c : cases)
    {
        MakeApp();
        mApp->mVSyncUpdates = true;
        mApp->mIsWindowedNow = false;
        mApp->mRefreshRate = c.refreshRate;
        mApp->mFrameTimeMs = c.frameTimeMs;
        mApp->RestartTimeAccumulator(false);
        mClock->Advance(100);
        RunUntilFractions(5);
        EXPECT_GE(mApp->mUpdateCount, 5) << c.refreshRate << "/" << c.frameTimeMs;
        for (const float share : mApp->mFractions)
        {
            EXPECT_FLOAT_EQ(share, c.share) << c.refreshRate << "/" << c.frameTimeMs;
        }
    }
}

// Each present waits for the display, so the clock moves on in the draw.
TEST_F(LoopTest, SixtyHertzVSyncStepsAreWorthAFractionalShareEach)
{
    struct Case
    {
        bool windowed;
        bool waitForVSync;
        bool softWait;
    };
    const Case cases[] = {{false, false, true}, {true, true, false}};
    for (const Case& c : cases)
    {
        MakeApp();
        mApp->mVSyncUpdates = true;
        mApp->mRefreshRate = 60;
        mApp->mIsWindowedNow = c.windowed;
        mApp->mWaitForVSync = c.waitForVSync;
        mApp->mSoftVSyncWait = c.softWait;
        int frame = 0;
        mApp->mBeforeDraw = [&]() { mClock->Advance(++frame % 3 == 0 ? 16 : 17); };
        RunUntilFractions(60);
        EXPECT_NEAR(mApp->mUpdateCount, 100, 1) << c.windowed;
        EXPECT_NEAR(mApp->mFractions.front(), 1000.0 / 600.0, 1e-5) << c.windowed;
        EXPECT_FALSE(mApp->mVSyncBroken) << c.windowed;
    }
}

// A second of 100 updates finished in 500 ms was not paced by the display;
// one of 1000 ms was.
TEST_F(LoopTest, ThreeFastSecondsInARowStopVSyncPacing)
{
    struct Case
    {
        std::vector<int> msPerFrame; // one entry per second of 100 updates
        bool broken;
    };
    const Case cases[] = {
        {{5, 5, 5}, true},
        {{5, 5, 10, 5, 5}, false},
        {{5, 5, 10, 5, 5, 5}, true},
        {{10, 10, 10, 10}, false},
    };
    for (const Case& c : cases)
    {
        MakeApp();
        mApp->mVSyncUpdates = true;
        mApp->mRefreshRate = 100;
        mApp->mIsWindowedNow = false;
        mApp->mBeforeDraw = [&]()
        {
            const size_t second = static_cast<size_t>(mApp->mUpdateCount / 100);
            mClock->Advance(c.msPerFrame[second < c.msPerFrame.size() ? second : c.msPerFrame.size() - 1]);
        };
        const int updates = static_cast<int>(c.msPerFrame.size()) * 100;
        for (int pass = 0; pass < 100000 && mApp->mUpdateCount < updates && !mApp->mVSyncBroken; ++pass)
        {
            bool updated = false;
            mApp->PumpAndStep(updated);
        }
        EXPECT_EQ(mApp->mVSyncBroken, c.broken) << c.msPerFrame.size();
        if (c.broken)
        {
            EXPECT_EQ(mApp->mUpdateCount, updates) << "broken only at the last second's end";
        }
    }
}

// Also across the point where the millisecond count wraps.
TEST_F(LoopTest, NothingDirtyStillRedrawsOnceASecond)
{
    struct Case
    {
        LONGLONG startMs;
        LONGLONG waitMs;
        bool drawn;
    };
    const LONGLONG nearWrap = 4294967296LL - 400;
    const Case cases[] = {
        {Platform::FakeClock::kDefaultStartMs, 999, false},
        {Platform::FakeClock::kDefaultStartMs, 1000, true},
        {nearWrap, 999, false},
        {nearWrap, 1000, true},
    };
    for (const Case& c : cases)
    {
        MakeApp(c.startMs);
        mApp->mWidgetManager->RemoveWidget(mWidget.get());
        mApp->mLastDrawStart = timeGetTime();
        mApp->mNextDrawTime = timeGetTime();
        mClock->Advance(c.waitMs);
        EXPECT_EQ(mApp->DrawFrame(), c.drawn) << c.startMs << "+" << c.waitMs;
        EXPECT_EQ(mApp->mLastDrawWasEmpty, !c.drawn) << c.startMs << "+" << c.waitMs;
        mApp->mWidgetManager->AddWidget(mWidget.get());
    }
}

TEST_F(LoopTest, AFailedPresentClearsTheRenderTargetFailure)
{
    MakeApp();
    // Never brought up, so presenting fails; inactive and just retried, so
    // it is not brought up now either.
    mApp->mDDInterface = new Tern::DDInterface(mApp.get());
    mApp->mActive = false;
    mApp->mPresentRetryTime = timeGetTime();
    Tern::gD3DRenderTargetFailed = true;
    mApp->PresentScreen(0);
    EXPECT_TRUE(mApp->mPresentFailed);
    EXPECT_FALSE(Tern::gD3DRenderTargetFailed);
    EXPECT_EQ(mApp->mPresentRetryTime, timeGetTime());
    // The application deletes its display.
}

TEST_F(LoopTest, WidgetsRemovedDuringAnUpdateAreDeletedAfterIt)
{
    MakeApp();
    struct Tracked : public Tern::Widget
    {
        bool* mDeleted;
        explicit Tracked(bool* deleted) : mDeleted(deleted) {}
        ~Tracked() override { *mDeleted = true; }
    };
    bool deleted = false;
    Tracked* const widget = new Tracked(&deleted);
    mApp->mUpdateDepth = 2;
    mApp->DeferWidgetDelete(widget);
    mApp->mUpdateDepth = 3;
    mApp->DeleteDeferredWidgets();
    EXPECT_FALSE(deleted) << "still inside the update that removed it";
    mApp->mUpdateDepth = 2;
    mApp->DeleteDeferredWidgets();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mApp->mDeferredDeletes.empty());
}

// While the loading thread runs, a pass that drew gives it twice the time the
// pass worked, at most a quarter second; a pass that may not sleep stops there.
TEST_F(LoopTest, APassYieldsTwiceItsWorkToTheLoaderAtMostAQuarterSecond)
{
    struct Case
    {
        int drawMs;
        bool allowSleep;
        bool finished;
        LONGLONG yieldedMs;
    };
    const Case cases[] = {
        {30, true, true, 60},
        {200, true, true, 250},
        {0, true, true, 0},
        {30, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drawMs);
        MakeApp();
        mApp->mYieldMainThread = true;
        mApp->mBeforeDraw = [&]() { mClock->Advance(c.drawMs); };
        EXPECT_EQ(mApp->ProcessTimeStep(c.allowSleep), c.finished);
        EXPECT_EQ(mApp->mUpdatesAtDraws.size(), 1u);
        EXPECT_EQ(mClock->GetSleptMs(), c.yieldedMs);
    }
}

// A demo jump runs updates back to back and muted, draws at its first
// update, and ends with the sound back on and the ordinary pacing.
TEST_F(LoopTest, ADemoJumpRunsUpdatesMutedWithoutWaitingAndThenPacesAgain)
{
    MakeApp();
    mApp->mPlayingDemo = true;
    mApp->mDemoLoadingComplete = true;
    mApp->mLastDemoUpdate = -1;
    mApp->mDemoJumpTarget = 250;

    EXPECT_TRUE(mApp->ProcessTimeStep(true));
    EXPECT_EQ(mApp->mUpdateCount, 1);
    EXPECT_EQ(mApp->mUpdatesAtDraws, std::vector<int>{1});
    EXPECT_TRUE(mApp->IsMuted());

    EXPECT_TRUE(mApp->ProcessTimeStep(true));
    EXPECT_EQ(mApp->mUpdateCount, 250);
    EXPECT_EQ(mApp->mFractions, std::vector<float>(250, 1.0f));
    EXPECT_EQ(mApp->mUpdatesAtDraws, std::vector<int>{1});
    EXPECT_FALSE(mApp->IsMuted());
    EXPECT_EQ(mClock->GetSleepCalls(), 1);

    // A single step draws its one update and leaves the sound alone.
    mApp->mDemoStep = true;
    mApp->mDemoJumpTarget = mApp->mUpdateCount + 1;
    EXPECT_TRUE(mApp->ProcessTimeStep(true));
    EXPECT_EQ(mApp->mUpdateCount, 251);
    EXPECT_EQ(mApp->mUpdatesAtDraws, (std::vector<int>{1, 251}));
    EXPECT_FALSE(mApp->IsMuted());
}

} // namespace
