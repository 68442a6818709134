/*
 * Runs the shared g2DPopC against an application without a window, covering widget registration,
 * screen-mode switches, the drawn cursor and painting. The fixture builds the fake application and
 * mouse first, then calls Init, which adds the module's widgets to that application's manager.
 * Tests change the fakes' plain fields and look at the queued draw commands, the system cursor's
 * count or pixels in a memory image. The system cursor belongs to the platform and not to the
 * fixture, so each test has to leave its count as it was.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znImage.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/Cursor.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/layer/LayerFixture.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace
{

// An application without a window: its 3D state is the test's, and a
// screen-mode switch only notes the flags it found.
class FakeApp : public Tern::TernAppBase
{
public:
    bool Is3DAccelerated() override { return m3D; }
    void SetWindowedMode(bool windowed) override
    {
        // Notes the flags at the moment of the call without changing them, so a test can see the
        // state SetWindowed prepared for the switch.
        mSwitches.push_back({windowed, mWindowed, mFullScreenWanted});
    }

    struct Switch
    {
        bool windowed;
        bool windowedFlagSeen;
        bool fullScreenFlagSeen;
    };
    bool m3D = false;
    std::vector<Switch> mSwitches;
};

// The system cursor's display count, left as it was.
int CursorDisplayCount()
{
    // ShowCursor returns the count after its change, and there is no call here that only reads it.
    // One up and one down gives the starting value: from 0 it goes to 1, then back to 0, which is
    // returned. The cursor is visible while the count is 0 or more.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

// The fakes are members, so they exist before SetUp hands them to the module and outlive TearDown,
// where the base class takes the mouse's address back out of gDev.
class zn2DPopCAppTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        g2DPopC.Init();
        gDev.SetMouseSource(&mMouse);
    }

    void TearDown() override
    {
        // The system cursor goes back as the module found it.
        if (!g2DPopC.mSystemCursorShown)
        {
            // Undoes the one hide that a drawn cursor causes. The flag is set along with it so
            // that module and system agree again for the next test.
            ShowCursor(TRUE);
            g2DPopC.mSystemCursorShown = true;
        }
        LayerFixture::TearDown();
    }

    FakeApp mApp;
    FakeMouse mMouse;
};

TEST_F(zn2DPopCAppTest, InitAddsTheLayersThenTheDebugTextAndTermTakesThemAway)
{
    const std::vector<Tern::Widget*> added(mApp.mWidgetManager->mWidgets.begin(),
                                           mApp.mWidgetManager->mWidgets.end());
    // The order matters: the debug text comes after the layers and is therefore painted over them.
    EXPECT_EQ(added, (std::vector<Tern::Widget*>{&g2DPopC.mLayerWidget, &g2DPopC.mDebugTextWidget}));
    for (Tern::Widget* widget : added)
    {
        EXPECT_EQ(widget->GetRect(), Tern::Rect(0, 0, 800, 600));
        // Both widgets cover the whole 800 x 600 screen, so they must stay out of mouse handling
        // or they would take the input meant for widgets below.
        EXPECT_FALSE(widget->mMouseVisible);
    }
    EXPECT_EQ(LiveLayerNames(), (std::vector<std::string>{"Font Back", "Font Front", "Cursor", "Fade"}));

    g2DPopC.Term();
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty());
    EXPECT_TRUE(LiveLayerNames().empty());
    // A second Term finds nothing left to remove and must be harmless, as the fixture's TearDown
    // calls it again too.
    g2DPopC.Term();
}

// The first request asks for the mode the application is already in and must still reach it. Both
// flags are seen as the opposite of the request: false and false for windowed, true and true for
// full screen.
TEST_F(zn2DPopCAppTest, SetWindowedAlwaysSwitches)
{
    mApp.mWindowed = true;
    EXPECT_TRUE(g2DPopC.IsWindowed());
    g2DPopC.SetWindowed(true);
    g2DPopC.SetWindowed(false);
    ASSERT_EQ(mApp.mSwitches.size(), 2u);
    // Each switch finds the flags the other way round, so it never sees "no change".
    EXPECT_TRUE(mApp.mSwitches[0].windowed);
    EXPECT_FALSE(mApp.mSwitches[0].windowedFlagSeen);
    EXPECT_FALSE(mApp.mSwitches[0].fullScreenFlagSeen);
    EXPECT_FALSE(mApp.mSwitches[1].windowed);
    EXPECT_TRUE(mApp.mSwitches[1].windowedFlagSeen);
    EXPECT_TRUE(mApp.mSwitches[1].fullScreenFlagSeen);

    mApp.mWindowed = false;
    EXPECT_FALSE(g2DPopC.IsWindowed());
    mApp.m3D = true;
    EXPECT_TRUE(g2DPopC.Is3DAccelerated());
}

// The own cursor is drawn when 3D is on and the mouse is either at y 0 or below, or the
// application is full screen. While it is drawn the system cursor is hidden. The cases switch
// between drawn and not drawn, and the last two are both drawn to show that a second frame doesn't
// hide the system cursor again.
TEST_F(zn2DPopCAppTest, TheOwnCursorNeedsThreeDAndTheMouseOverTheWindow)
{
    struct Case
    {
        bool windowed;
        int mouseY;
        bool is3D;
        bool drawn;
    };
    // A negative y is outside the window; full screen has no outside.
    const Case cases[] = {
        {true, 20, true, true},   {true, -1, true, false}, {false, -1, true, true},
        {true, 20, false, false}, {false, 20, true, true}, {true, 0, true, true},
    };
    znImage cursorImage;
    g2DPopC.mCursorImage = &cursorImage;
    g2DPopC.mCursorSrcX = 1;
    g2DPopC.mCursorSrcY = 2;
    g2DPopC.mCursorSrcWidth = 16;
    g2DPopC.mCursorSrcHeight = 24;
    // Taken before the first draw, as the baseline for the counts in the loop.
    const int shownCount = CursorDisplayCount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.windowed << " " << c.mouseY << " " << c.is3D);
        mApp.mWindowed = c.windowed;
        mApp.m3D = c.is3D;
        mMouse.mX = 30;
        mMouse.mY = c.mouseY;
        g2DPopC.DrawCursor();
        // Stops the test on a wrong count, since the command read below is valid only if one was
        // queued.
        ASSERT_EQ(g2DPopC.mCursor.mCount, c.drawn ? 1 : 0);
        if (c.drawn)
        {
            const znDrawCommand& command = g2DPopC.mCursor.mCommands[0];
            EXPECT_EQ(command.mImage, &cursorImage);
            EXPECT_EQ(command.mX, 30);
            EXPECT_EQ(command.mY, c.mouseY);
            EXPECT_EQ(command.mSrcX, 1);
            EXPECT_EQ(command.mSrcHeight, 24);
            EXPECT_FALSE(command.mColorize);
        }
        // Shown or hidden once per change, never counted up or down twice.
        EXPECT_EQ(CursorDisplayCount(), c.drawn ? shownCount - 1 : shownCount);
        // Nothing renders in this test, so the queue would otherwise grow from case to case.
        g2DPopC.mCursor.Clear();
    }
}

// Meets the other conditions for the own cursor, 3D and a mouse inside the window, so the missing
// image alone decides.
TEST_F(zn2DPopCAppTest, NoCursorImageLeavesTheSystemCursorAlone)
{
    mApp.m3D = true;
    mMouse.mY = 20;
    const int shownCount = CursorDisplayCount();
    g2DPopC.Draw();
    EXPECT_EQ(g2DPopC.mCursor.mCount, 0);
    EXPECT_EQ(CursorDisplayCount(), shownCount);
}

TEST_F(zn2DPopCAppTest, TheWidgetManagerPaintsTheLayersEveryFrame)
{
    Tern::MemoryImage screen(&mApp);
    Tern::FillImage(screen, 800, 600, 0xFFFFFFFF);
    mApp.mWidgetManager->mImage = &screen;
    // Two colours over a white screen: the second frame passes only if the manager paints again,
    // not if the first picture merely stays.
    const uint32_t frames[] = {0xFF00FF00, 0xFF0000FF};
    for (uint32_t color : frames)
    {
        // A 10 x 10 block without an image at 790, 590 fills up to the last pixel, 799, 599, which
        // is the one checked.
        g2DPopC.mFontFront.Push(nullptr, 0, 0, 10, 10, 790, 590, 1.0f, color);
        mApp.mWidgetManager->UpdateFrameF(1.0f);
        EXPECT_TRUE(mApp.mWidgetManager->DrawDirtyWidgets());
        EXPECT_EQ(Tern::PixelAt(screen, 799, 599), color);
        // Painting empties the layer, so each frame has to queue its commands anew.
        EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
    }
    // The manager outlives the local image and must not keep its address.
    mApp.mWidgetManager->mImage = nullptr;
}

} // namespace
