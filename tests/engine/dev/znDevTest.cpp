/*
 * Drives znDev one frame at a time and checks the key states, double clicks and mouse position it
 * reports. Key changes go into the platform's shared key state, and Refresh turns them into up,
 * held, just pressed and just released for that frame. Time passes only through the seconds handed
 * to Refresh, so no test waits on a clock. Most tests call Refresh once before touching a key,
 * because the first call takes keys already down as held and reports no press.
 */
#include "engine/dev/znDev.h"

#include <cstring>
#include <gtest/gtest.h>

#include "platform/win32/Keyboard.h"
#include "platform/win32/internal/KeyboardState.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/kernel/KernelFakes.h"

namespace
{

class znDevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The platform's key state outlives a test, so it is cleared on both sides.
        Platform::ClearKeyState();
        mDev.SetMouseSource(&mMouse);
    }
    void TearDown() override { Platform::ClearKeyState(); }

    // A click that goes down and up between two frames.
    void Click(int x, int y)
    {
        mMouse.mX = x;
        mMouse.mY = y;
        Platform::SetKeyDown(VK_LBUTTON, true);
        Platform::SetKeyDown(VK_LBUTTON, false);
    }

    static bool Same(const znKeyState& key, bool up, bool held, bool pressed, bool released)
    {
        return key.up == up && key.held == held && key.justPressed == pressed && key.justReleased == released;
    }

    Journal mJournal;
    TestKernel mKernel{mJournal};
    FakeMouse mMouse;
    znDev mDev;
};

TEST_F(znDevTest, PressAndReleaseWithinOnePumpIsSeenOnce)
{
    // This frame sets the starting point; without it the press below would count as already down.
    mDev.Refresh(0.016f);
    Platform::SetKeyDown('K', true);
    Platform::SetKeyDown('K', false);

    // The short tap is stretched over two frames: the first reports it as held and just pressed,
    // the second as released, and the third is idle.
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys['K'], false, true, true, false));
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys['K'], true, false, false, true));
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys['K'], true, false, false, false));
}

TEST_F(znDevTest, HeldKeyIsPressedOnceAndReleasedOnce)
{
    mDev.Refresh(0.016f);
    Platform::SetKeyDown(VK_SPACE, true);
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys[VK_SPACE], false, true, true, false));
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys[VK_SPACE], false, true, false, false));
    Platform::SetKeyDown(VK_SPACE, false);
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys[VK_SPACE], true, false, false, true));
}

TEST_F(znDevTest, KeyAlreadyDownAtStartGivesNoPress)
{
    Platform::SetKeyDown(VK_RETURN, true);
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys[VK_RETURN], false, true, false, false));
    // A key never seen down does not report a release either.
    EXPECT_TRUE(Same(mDev.mKeys['A'], true, false, false, false));
}

TEST_F(znDevTest, InactiveClearsAllKeysAndRegainingFocusGivesNoPress)
{
    mDev.Refresh(0.016f);
    Platform::SetKeyDown('W', true);
    mDev.Refresh(0.016f);
    ASSERT_TRUE(mDev.mKeys['W'].justPressed);

    mKernel.mActive = false;
    mDev.Refresh(0.016f);
    // Inactive means every flag is false, up included, which differs from an idle key, whose up is
    // true.
    znKeyState cleared[znDev::KEY_COUNT];
    memset(cleared, 0, sizeof(cleared));
    EXPECT_EQ(memcmp(mDev.mKeys, cleared, sizeof(cleared)), 0);

    mKernel.mActive = true;
    // W was never let go, so it returns as held. Reporting a press here would repeat an action
    // whenever the window regains focus.
    mDev.Refresh(0.016f);
    EXPECT_TRUE(Same(mDev.mKeys['W'], false, true, false, false));
}

TEST_F(znDevTest, DoubleClickSequences)
{
    struct ClickStep
    {
        float waitBefore; // seconds of frames before the click's frame
        int x;
        int y;
        bool doubleClick;
    };
    struct Case
    {
        const char* name;
        std::vector<ClickStep> clicks;
    };
    // The limit is half a second, inclusive, on the same pixel. In the first case 0.4 s makes a
    // double click, which uses up both clicks; the third, 0.016 s later, is a first click again,
    // and the fourth pairs with it. In the slow case 0.6 s is too long, but that click starts a
    // new count and the next one, 0.3 s on, pairs with it.
    const Case cases[] = {
        {"two quick clicks on one pixel, then a third at once starts over",
         {{1.0f, 50, 60, false}, {0.4f, 50, 60, true}, {0.016f, 50, 60, false}, {0.1f, 50, 60, true}}},
        {"half a second exactly still counts", {{1.0f, 5, 5, false}, {0.5f, 5, 5, true}}},
        {"a slow second click restarts the timer for a third",
         {{1.0f, 50, 60, false}, {0.6f, 50, 60, false}, {0.3f, 50, 60, true}}},
        {"another pixel is a new first click",
         {{1.0f, 50, 60, false}, {0.1f, 51, 60, false}, {0.1f, 51, 60, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device for each case keeps a click from the previous one out of the count.
        znDev dev;
        dev.SetMouseSource(&mMouse);
        Platform::ClearKeyState();
        dev.Refresh(0.0f);
        for (const ClickStep& step : c.clicks)
        {
            if (step.waitBefore > 0.0f)
            {
                dev.Refresh(step.waitBefore);
                EXPECT_FALSE(dev.IsDoubleClick());
            }
            Click(step.x, step.y);
            // The click's own frame adds no time, so the gap between clicks is exactly waitBefore.
            dev.Refresh(0.0f);
            EXPECT_EQ(dev.IsDoubleClick(), step.doubleClick) << "click at +" << step.waitBefore;
        }
        // The flag lasts one frame.
        dev.Refresh(0.016f);
        EXPECT_FALSE(dev.IsDoubleClick());
    }
}

TEST_F(znDevTest, MousePositionComesFromTheSource)
{
    int x = 0;
    int y = 0;
    mMouse.mX = 320;
    mMouse.mY = -1;
    mDev.GetMousePos(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, -1);

    // Without a source the position is -1, -1, not the last one read.
    mDev.SetMouseSource(nullptr);
    mDev.GetMousePos(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // Codes just outside 0 to 255 give a cleared state and not memory beyond the table. Testing up
    // matters for 256, since an idle key in range would have it true.
    EXPECT_FALSE(mDev.GetKey(-1).held);
    EXPECT_FALSE(mDev.GetKey(256).up);
}

} // namespace
