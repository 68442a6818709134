// The shell's 3D switch: the stored choice against the 3D test's verdict, a
// frame the renderer fails, a render target that cannot be set, and what is
// left when the application goes.

#include <gtest/gtest.h>
#include <memory>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/win32/Registry.h"
#include "platform/win32/internal/MessagePump.h"
#include "tests/framework/app/StartupFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedMessageBox.h"

namespace Tern
{
namespace
{

using Platform::DDrawCall;

// The renderer's failure text as stored, or "" when none is.
std::string StoredRuntimeError()
{
    HKEY key = nullptr;
    const std::string path = std::string("SOFTWARE\\") + kStartupAppKey + "\\Test3D";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return "";
    }
    char text[256] = {};
    DWORD size = sizeof(text) - 1;
    RegQueryValueExA(key, "RuntimeError", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return text;
}

class Shell3DTest : public StartupTest
{
protected:
    void SetUp() override
    {
        mHardware->SetCallLogging(true);
        gD3DRenderTargetFailed = false;
        Platform::ResetMessageQueue();
    }

    void TearDown() override
    {
        mPicture.reset();
        mApp.reset();
        gD3DRenderTargetFailed = false;
        const Platform::DDrawLiveObjects live = mHardware->GetLiveObjects();
        EXPECT_EQ(0, live.directDraws);
        EXPECT_EQ(0, live.surfaces);
        EXPECT_EQ(0, live.direct3Ds);
        EXPECT_EQ(0, live.devices);
    }

    // An application started as the engine starts it, with 3D stored as on.
    StartupApp& Start3D()
    {
        if (mApp == nullptr)
        {
            mApp = std::make_unique<StartupApp>("KestrovaShell3DTest");
        }
        mApp->mForce3DTest = true;
        EXPECT_TRUE(mApp->RegistryWriteBoolean("Is3D", true));
        mApp->Init();
        EXPECT_NE(nullptr, mApp->mDDInterface);
        return *mApp;
    }

    // The same in full screen.
    StartupApp& StartFullScreen3D()
    {
        mApp = std::make_unique<StartupApp>("KestrovaShell3DTest");
        EXPECT_TRUE(mApp->RegistryWriteInteger("ScreenMode", 1));
        return Start3D();
    }

    // A half-transparent picture drawn on the screen: the renderer's road.
    void DrawPicture()
    {
        if (mPicture == nullptr)
        {
            mPicture = std::make_unique<MemoryImage>(mApp.get());
            mPicture->CreateBlank(8, 8);
            for (int i = 0; i < 64; ++i)
            {
                mPicture->GetBits()[i] = 0x80FF8040;
            }
        }
        mApp->mDDInterface->GetScreenImage()->Blit(mPicture.get(), 4, 4, Rect(0, 0, 8, 8),
                                                   Color(255, 255, 255), DrawMode::Normal);
    }

    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedFakeClock mClock;
    Platform::ScriptedMessageBox mBoxes;
    std::unique_ptr<StartupApp> mApp;
    std::unique_ptr<MemoryImage> mPicture;
};

TEST_F(Shell3DTest, AStoredChoiceOfThreeDStartsInThreeDAndAFreshVerdictErasesIt)
{
    StartupApp& app = Start3D();
    EXPECT_TRUE(app.mDDInterface->mIs3D);
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    EXPECT_TRUE(app.Is3DRecommended());
    bool stored = false;
    EXPECT_FALSE(app.RegistryReadBoolean("Is3D", &stored));

    mHardware->ClearCallLog();
    DrawPicture();
    EXPECT_GT(mHardware->CountCalls(DDrawCall::DrawPrimitive), 0) << "the screen is drawn by the device";
    EXPECT_TRUE(app.mDDInterface->Redraw(nullptr));
}

// A failed draw fails the next frame; the display comes up again in 2D and
// the failure is kept for whoever looks into it.
TEST_F(Shell3DTest, AFailedDrawFailsTheNextFrameAndTheDisplayComesBackIn2D)
{
    StartupApp& app = Start3D();
    ASSERT_TRUE(app.mDDInterface->mIs3D);
    app.mActive = true;
    mHardware->QueueFailure(DDrawCall::DrawPrimitive, HRESULT(0x887601C2));
    DrawPicture();
    EXPECT_EQ("DrawPrimitive (Tri) 1: DDERR_SURFACELOST", StoredRuntimeError());

    const int initsBefore = app.mDDInterface->mInitCount;
    app.PresentScreen(0);
    EXPECT_FALSE(app.mDDInterface->mIs3D);
    EXPECT_TRUE(app.mDDInterface->mInitialized);
    EXPECT_EQ(initsBefore + 1, app.mDDInterface->mInitCount);
    ASSERT_NE(nullptr, app.mDDInterface->GetScreenImage());
    EXPECT_EQ(app.mWidgetManager->mImage, app.mDDInterface->GetScreenImage());
    EXPECT_TRUE(app.mDDInterface->Redraw(nullptr));
}

// A render target that cannot be set draws nothing and asks at exit whether
// to keep 3D; a frame that failed afterwards says nothing about it.
TEST_F(Shell3DTest, AFailedRenderTargetDrawsNothingAndAsksAtExit)
{
    for (const bool frameFailedAfter : {false, true})
    {
        SCOPED_TRACE(frameFailedAfter ? "a frame failed afterwards" : "nothing after");
        StartupApp& app = Start3D();
        ASSERT_TRUE(app.mDDInterface->mIs3D);
        mHardware->ClearCallLog();
        mHardware->QueueFailure(DDrawCall::SetRenderTarget, DDERR_SURFACELOST);
        DrawPicture();
        EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::DrawPrimitive));
        EXPECT_TRUE(gD3DRenderTargetFailed);
        if (frameFailedAfter)
        {
            mHardware->QueueFailure(DDrawCall::Blt, DDERR_SURFACELOST, 10);
            app.PresentScreen(0);
        }

        // Only the answer may store a choice.
        app.RegistryEraseValue("Is3D");
        mBoxes.QueueAnswer(IDNO);
        const size_t boxesBefore = mBoxes.GetCalls().size();
        mPicture.reset();
        mApp.reset();
        const std::vector<Platform::ScriptedMessageBox::Call> calls = mBoxes.GetCalls();
        StartupApp reader("KestrovaShell3DTest");
        bool stored = true;
        if (frameFailedAfter)
        {
            EXPECT_EQ(boxesBefore, calls.size());
            EXPECT_FALSE(reader.RegistryReadBoolean("Is3D", &stored));
        }
        else
        {
            ASSERT_EQ(boxesBefore + 1, calls.size());
            EXPECT_NE(std::string::npos, calls.back().text.find("may not have been working correctly"));
            EXPECT_TRUE(reader.RegistryReadBoolean("Is3D", &stored));
            EXPECT_FALSE(stored);
        }
        gD3DRenderTargetFailed = false;
    }
}

// In full screen a message box hands the screen to the system as in 2D; the
// device goes at shutdown, and a draw that still comes then does nothing.
TEST_F(Shell3DTest, FullScreenThreeDTakesThePopupRoadAndReleasesTheDeviceAtShutdown)
{
    StartupApp& app = StartFullScreen3D();
    ASSERT_FALSE(app.mIsWindowedNow);
    ASSERT_TRUE(app.mDDInterface->mIs3D);
    mHardware->ClearCallLog();
    mBoxes.QueueAnswer(IDOK);
    EXPECT_EQ(IDOK, app.ShowMessageBox("Carry on?", "Question", MB_OK));
    EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::FlipToGDISurface));
    EXPECT_FALSE(app.mSystemPopupShown);
    DrawPicture();
    EXPECT_GT(mHardware->CountCalls(DDrawCall::DrawPrimitive), 0);
    EXPECT_TRUE(app.mDDInterface->Redraw(nullptr));

    app.Shutdown();
    EXPECT_EQ(0, mHardware->GetLiveObjects().devices);
    mHardware->ClearCallLog();
    DrawPicture();
    EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::DrawPrimitive));
    EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::SetRenderTarget));
}

} // namespace
} // namespace Tern
