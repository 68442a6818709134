// Start-up and shutdown of a whole application on SDL's dummy video driver,
// the command line, and the single-instance rule between two processes.

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/internal/MessagePump.h"
#include "tests/framework/app/StartupFixture.h"
#include "tests/support/FakeClock.h"

namespace
{

using Tern::HookWidget;
using Tern::StartupApp;
using Tern::StartupTest;

TEST_F(StartupTest, TheCommandLineReachesTheParameterHook)
{
    struct Case
    {
        std::vector<const char*> argv;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    const Case cases[] = {
        {{"/opt/game/kestrova", "word", "a b", "name=value"}, {{"word", ""}, {"a b", ""}, {"name", "value"}}},
        // The program's own path may hold a blank.
        {{"/opt/my games/kestrova", "x=1=2"}, {{"x", "12"}}},
        {{"/opt/game/kestrova"}, {}},
        {{"/opt/game/kestrova", ""}, {{"", ""}}},
    };
    for (const Case& c : cases)
    {
        StartupApp app("KestrovaCommandLineTest");
        app.SetCommandLineFromArgs(static_cast<int>(c.argv.size()), c.argv.data());
        app.ParseCommandLine();
        EXPECT_TRUE(app.mCommandLineParsed);
        EXPECT_EQ(app.mParameters, c.parameters) << app.mCommandLine;
    }

    // A program name whose quote never closes hands nothing on.
    StartupApp unclosed("KestrovaCommandLineTest");
    unclosed.mCommandLine = "\"/opt/game/kestrova a=b";
    unclosed.ParseCommandLine();
    EXPECT_TRUE(unclosed.mParameters.empty());
}

// The whole run: settings read (InProgress 1 while running), the loading
// thread handed over, shutdown asked from another thread, settings saved.
TEST_F(StartupTest, ARunWritesItsSettingsAndEndsWithInProgressCleared)
{
    Platform::ScopedFakeClock clock;
    StartupApp app("KestrovaStartupRunTest");
    app.mMusicVolume = 0.4;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    ASSERT_NE(app.mMainWindow, nullptr);
    ASSERT_NE(app.mDDInterface, nullptr);

    int32_t inProgress = -1;
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 1);

    HookWidget widget;
    int updates = 0;
    widget.mOnUpdate = [&]()
    {
        if (++updates == 30)
        {
            std::thread other([&]() { app.Shutdown(); });
            other.join();
            EXPECT_FALSE(app.mShutdown) << "another thread only asks";
            EXPECT_TRUE(app.mShutdownRequested);
        }
    };
    app.mWidgetManager->AddWidget(&widget);
    app.Start();
    app.mWidgetManager->RemoveWidget(&widget);

    EXPECT_TRUE(app.mShutdown);
    EXPECT_FALSE(app.mRunning);
    EXPECT_FALSE(app.mCursorThreadRunning);
    EXPECT_TRUE(app.mLoaded);
    EXPECT_EQ(app.mLoadingDone, 1);
    EXPECT_GE(updates, 30);
    EXPECT_GT(app.mDrawCount, 0);
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 0);
    int32_t music = -1;
    EXPECT_TRUE(app.RegistryReadInteger("MusicVolume", &music));
    EXPECT_EQ(music, 40);
}

TEST_F(StartupTest, TheMainWindowIsPlacedInsideTheWorkArea)
{
    Platform::ScopedFakeClock clock;
    RECT work = {0, 0, 0, 0};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    ASSERT_GT(workWidth, 640);
    ASSERT_GT(workHeight, 480);

    struct Case
    {
        const char* what;
        int preferredX;
        int preferredY;
        int width;
        int x; // expected window position; ignored in full screen
        int y;
        bool windowed;
    };
    const Case cases[] = {
        {"centred", -1, -1, 640, work.left + (workWidth - 640) / 2,
         work.top + static_cast<int>((workHeight - 480) * 0.382), true},
        {"kept", work.left + 10, work.top + 20, 640, work.left + 10, work.top + 20, true},
        {"pulled in from the top left", work.left - 5000, work.top - 5000, 640, work.left + 4, work.top + 4,
         true},
        {"pulled in from the bottom right", work.right + 5000, work.bottom + 5000, 640, work.right - 4 - 640,
         work.bottom - 4 - 480, true},
        {"as wide as the desktop", -1, -1, GetSystemMetrics(SM_CXFULLSCREEN), 0, 0, false},
    };
    for (const Case& c : cases)
    {
        StartupApp app("KestrovaStartupPlacementTest");
        app.mRegistryKey.clear();
        app.mPreferredX = c.preferredX;
        app.mPreferredY = c.preferredY;
        app.mWidth = c.width;
        app.Init();
        ASSERT_NE(app.mMainWindow, nullptr) << c.what;
        EXPECT_EQ(app.mIsWindowedNow, c.windowed) << c.what;
        if (c.windowed)
        {
            RECT rect = {0, 0, 0, 0};
            ASSERT_TRUE(GetWindowRect(app.mMainWindow, &rect)) << c.what;
            EXPECT_EQ(rect.left, c.x) << c.what;
            EXPECT_EQ(rect.top, c.y) << c.what;
        }
    }
}

// On a machine without Direct3D a stored "Is3D" makes the first display
// start fail; the display comes up again without 3D and must be fully usable.
TEST_F(StartupTest, AStoredThreeDChoiceStillStartsWithAScreenImageAndTheUpdateTimer)
{
    for (const bool stored3D : {false, true})
    {
        Platform::ScopedDDrawHardware hardware;
        hardware->SetDirect3DAvailable(false);
        Platform::ScopedFakeClock clock;
        Platform::ResetMessageQueue();
        StartupApp app("KestrovaStartup3DTest");
        ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", stored3D));
        app.Init();
        ASSERT_NE(app.mDDInterface, nullptr) << stored3D;
        EXPECT_FALSE(app.mDDInterface->mIs3D) << stored3D;
        EXPECT_TRUE(app.mDDInterface->mInitialized) << stored3D;
        ASSERT_NE(app.mDDInterface->GetScreenImage(), nullptr) << stored3D;
        EXPECT_EQ(app.mWidgetManager->mImage, app.mDDInterface->GetScreenImage()) << stored3D;

        clock.Advance(app.mFrameTimeMs + 1);
        bool timer = false;
        MSG msg;
        while (PeekMessageA(&msg, app.mMainWindow, WM_TIMER, WM_TIMER, PM_REMOVE))
        {
            timer = timer || msg.wParam == 100;
        }
        EXPECT_TRUE(timer) << stored3D;
    }
}

// The second start notifies the first and leaves at once with code 0. It
// runs in a process started afresh: a fork of this process, whose audio and
// cursor threads run, could inherit a lock one of them held. That process
// runs the test again from the top, so there the first Init below is already
// the second start and ends it.
TEST_F(StartupTest, ASecondInstanceNotifiesTheFirstAndExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Platform::ResetMessageQueue();
    StartupApp first("KestrovaSingleInstanceTest");
    first.Init();
    ASSERT_NE(first.mMutex, nullptr);
    ASSERT_NE(first.mNotifyMessage, 0u);

    EXPECT_EXIT(
        {
            StartupApp second("KestrovaSingleInstanceTest");
            second.Init();
            std::exit(7); // never reached: Init ends the process
        },
        ::testing::ExitedWithCode(0), "");

    bool notified = false;
    for (int pass = 0; pass < 200 && !notified; ++pass)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            notified = notified || msg.message == first.mNotifyMessage;
        }
        if (!notified)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(notified);
}

} // namespace
