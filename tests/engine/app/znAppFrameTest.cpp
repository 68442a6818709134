// The engine frame inside the framework's passes, and the way out of it.

#include <filesystem>
#include <gtest/gtest.h>

#include "engine/app/znApp.h"
#include "engine/dev/znDev.h"
#include "framework/app/WidgetManager.h"
#include "tests/engine/app/AppFixture.h"

TEST_F(AppTest, FrameTimeIsCutAtEightyMilliseconds)
{
    struct Case
    {
        int ms;
        float dt;
    };
    const Case cases[] = {{500, 0.08f}, {80, 0.08f}, {30, 0.03f}};
    mApp->MarkLoaded();
    // Takes the first frame before the clock moves, so each case measures just its own advance.
    DrawnPass();
    // The limit itself passes unchanged. The 30 ms case still gives 0.03 after the 500 ms one, so
    // time cut from one frame is not added to a later one.
    for (const Case& c : cases)
    {
        mClock.Advance(c.ms);
        DrawnPass();
        EXPECT_FLOAT_EQ(mModule.mLastDt, c.dt) << c.ms << " ms";
    }
}

TEST_F(AppTest, OneEngineFramePerDrawnFrameAfterTheHandOver)
{
    // Loaded but not handed over: no frame, however often it is drawn.
    mApp->mLoadingThreadStarted = true;
    mApp->mLoadingThreadCompleted = true;
    DrawnPass();
    EXPECT_EQ(Count("m.Refresh"), 0);

    mApp->mLoaded = true;
    mApp->DrawFrame();
    mApp->UpdateFraction(1.0f);
    // A second update without a new drawn frame must not run the engine again.
    mApp->UpdateFraction(1.0f);
    EXPECT_EQ(Count("m.Refresh"), 1);
    EXPECT_EQ(Count("m.Draw"), 1);
    EXPECT_EQ(Count("mode0.Init"), 1);
}

TEST_F(AppTest, MinimisedOrSkippedDrawRefreshesOnly)
{
    mApp->MarkLoaded();
    mApp->mMinimized = true;
    DrawnPass();
    EXPECT_EQ(Count("m.Refresh"), 1);
    EXPECT_EQ(Count("m.Draw"), 0);

    mApp->mMinimized = false;
    mApp->mKernel.mSkipNextDraw = true;
    DrawnPass();
    EXPECT_EQ(Count("m.Draw"), 0);
    EXPECT_FALSE(mApp->mKernel.mSkipNextDraw);
    DrawnPass();
    // Counts run from the start of the test: one refresh each for the minimised, the skipped and
    // the plain pass, and a draw for the last alone.
    EXPECT_EQ(Count("m.Refresh"), 3);
    EXPECT_EQ(Count("m.Draw"), 1);
}

TEST_F(AppTest, QuittingFramesSendOneClose)
{
    GiveWindow();
    mApp->MarkLoaded();
    DrawnPass();
    mApp->mKernel.Quit();
    for (int i = 0; i < 3; i++)
    {
        DrawnPass();
    }
    EXPECT_EQ(mApp->mCloseRequests, 1);
    EXPECT_EQ(Count("mode0.Term"), 1);
    // The one refresh is from the pass before Quit; the three after it add none.
    EXPECT_EQ(Count("m.Refresh"), 1);
}

TEST_F(AppTest, EndSessionAndAQueuedCloseEndTheEngineOnce)
{
    GiveWindow();
    mApp->MarkLoaded();
    DrawnPass();
    SendMessageA(mWindow, WM_CLOSE, 0, 0);
    SendMessageA(mWindow, WM_ENDSESSION, 1, 0);
    // The close sent first is still queued when the session end shuts the engine down; handling it
    // now must not end things a second time.
    mApp->ProcessQueuedInput(false);

    EXPECT_EQ(Count("mode0.Term"), 1);
    EXPECT_EQ(Count("m.Term"), 1);
    EXPECT_EQ(Count("app.FreeResources"), 1);
    EXPECT_TRUE(mApp->mShutdown);
    EXPECT_EQ(std::filesystem::file_size("save.dat"), sizeof(mSaveBlock));
    // length goes in as the room in config and comes back as the bytes read, so the comparison
    // below catches a wrong length as well as wrong bytes.
    uint8_t config[znDisplayConfig::SIZE] = {};
    DWORD length = sizeof(config);
    ASSERT_TRUE(mApp->RegistryReadData("config", config, &length));
    const uint8_t expected[znDisplayConfig::SIZE] = {0x20, 0x03, 0, 0, 0x58, 0x02, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(config, config + length),
              std::vector<uint8_t>(expected, expected + sizeof(expected)));

    // Nothing is left for the end of the run.
    mApp->Run();
    EXPECT_EQ(Count("m.Term"), 1);
}

TEST_F(AppTest, CloseDuringLoadingWritesNothingAndRunFreesWhatLoadingMade)
{
    // Started but not completed means loading is still under way, so Shutdown only marks the end
    // and leaves the modules to Run.
    mApp->mLoadingThreadStarted = true;
    mApp->Shutdown();
    EXPECT_TRUE(mApp->mShutdown);
    EXPECT_EQ(Count("m.Term"), 0);

    mApp->Run();
    EXPECT_EQ(Count("m.Term"), 1);
    EXPECT_EQ(Count("app.FreeResources"), 1);
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
    uint8_t config[znDisplayConfig::SIZE] = {};
    DWORD length = sizeof(config);
    EXPECT_FALSE(mApp->RegistryReadData("config", config, &length));
}

TEST_F(AppTest, ShutdownOffTheMainThreadOnlyPassesTheRequestOn)
{
    mApp->MarkLoaded();
    // Keeps the new thread from passing as the main one. The join comes before the checks so that
    // the flags are read after Shutdown has returned.
    mApp->mMainThreadId = 1;
    std::thread other([this] { mApp->Shutdown(); });
    other.join();
    EXPECT_TRUE(mApp->mShutdownRequested);
    EXPECT_FALSE(mApp->mShutdown);
    EXPECT_EQ(Count("m.Term"), 0);
}

TEST_F(AppTest, TheDevModuleSeesTheWidgetManagersMouse)
{
    Tern::WidgetManager* const widgets = mApp->mWidgetManager;
    widgets->mLastMouseX = 12;
    widgets->mLastMouseY = 34;
    struct Case
    {
        bool in;
        int y;
    };
    for (const Case c : {Case{true, 34}, Case{false, -1}})
    {
        widgets->mMouseIn = c.in;
        int x = 0;
        int y = 0;
        gDev.GetMousePos(x, y);
        EXPECT_EQ(x, 12);
        // Only y tells that the mouse is out: it becomes -1 while x keeps the last position.
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(AppTest, KernelOperationsReachTheApplication)
{
    // The calls go both ways: the application's deactivation reaches the kernel, and the kernel's
    // activation and freeing reach the application.
    mApp->OnDeactivated();
    EXPECT_FALSE(mApp->mKernel.IsActive());
    mApp->mKernel.Activate();
    EXPECT_TRUE(mApp->mActivated);
    mApp->mKernel.FreeResources();
    EXPECT_EQ(Count("app.FreeResources"), 1);
}
