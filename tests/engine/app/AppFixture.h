#pragma once
// An engine application without a window: its registry store and working
// folder are the test's own, its kernel drives journaling fakes, and the
// clock is a fake one.

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/app/znApp.h"
#include "engine/sys/znSys.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "tests/engine/kernel/KernelFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

class TestApp : public znApp
{
public:
    explicit TestApp(Journal& journal) : mJournal(journal) {}

    znGameMode* CreateMode(int id) override { return new FakeMode("mode" + std::to_string(id), mJournal); }
    void FreeResources() override { mJournal.push_back("app.FreeResources"); }
    void OnCloseRequested() override { ++mCloseRequests; }
    bool KeepWorkingDirectory(const std::string&) override { return true; }

    // As if the loading thread had run and handed over.
    void MarkLoaded()
    {
        mLoadingThreadStarted = true;
        mLoadingThreadCompleted = true;
        mLoaded = true;
    }

    int mCloseRequests = 0;

private:
    Journal& mJournal;
};

class AppTest : public ::testing::Test
{
protected:
    AppTest()
        : mWorkDir(TempDir::Enter::Yes), mStoreEnv("KESTROVA_REGISTRY", mStore.Str().c_str()),
          mModule("m", mJournal)
    {
    }

    void SetUp() override
    {
        gSys.Init();
        mApp = std::make_unique<TestApp>(mJournal);
        mApp->mKernel.AddModule(&mModule);
        mApp->mKernel.EnableSaving(mSaveBlock, sizeof(mSaveBlock));
    }

    void TearDown() override
    {
        if (mWindow != nullptr)
        {
            SetWindowLongPtrA(mWindow, GWLP_USERDATA, 0);
            DestroyWindow(mWindow);
        }
        mApp.reset();
    }

    // A window whose procedure is the application's, as its main window.
    void GiveWindow()
    {
        static const bool registered = []
        {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = Tern::TernAppBase::WindowProc;
            windowClass.lpszClassName = "KrvEngineAppTestWindow";
            return RegisterClassA(&windowClass) != 0;
        }();
        (void)registered;
        mWindow = CreateWindowExA(0, "KrvEngineAppTestWindow", "App", WS_POPUP, 0, 0, 64, 64, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        SetWindowLongPtrA(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(mApp.get()));
        mApp->mMainWindow = mWindow;
    }

    // One pass of the framework with a drawn frame before it.
    void DrawnPass()
    {
        mApp->DrawFrame();
        mApp->UpdateFraction(1.0f);
    }

    int Count(const std::string& entry) const
    {
        int count = 0;
        for (const std::string& line : mJournal)
        {
            count += line == entry ? 1 : 0;
        }
        return count;
    }

    Platform::ScopedFakeClock mClock;
    TempDir mWorkDir;
    TempDir mStore;
    ScopedEnv mStoreEnv;
    Journal mJournal;
    FakeModule mModule;
    unsigned char mSaveBlock[16] = {};
    std::unique_ptr<TestApp> mApp;
    HWND mWindow = nullptr;
};
