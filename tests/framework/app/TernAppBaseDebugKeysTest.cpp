// The debug keys, pressed through the window procedure.

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "tests/framework/app/WindowProcFixture.h"

namespace
{

using Tern::WindowProcTest;

// Sends key messages through the window procedure and drains the input queue, then reads the
// outcome from the application's debug fields, its list of boxes and the fixture's log. The first
// test runs one key per table row on an application the rows share, so every row sets the debug
// state afresh. The second drives the Ctrl+Alt+D toggle and a pair of F2 presses, where the order
// of the presses decides the result.
TEST_F(WindowProcTest, DebugKeys)
{
    struct Case
    {
        const char* name;
        bool debugKeys;
        bool shift;
        int key;
        const char* box; // caption of the box shown, or empty
        bool overlays;
        int32_t overlayMode;
        bool widgetSeesKey;
    };
    const Case cases[] = {
        {"F8 without debug keys is the widgets'", false, false, VK_F8, "", false, 0, true},
        {"F8 shows the video statistics", true, false, VK_F8, "Video Stats", false, 0, false},
        {"F3 turns the overlays on", true, false, VK_F3, "", true, 0, true},
        {"Shift+F3 steps the overlay mode", true, true, VK_F3, "", true, 1, true},
        {"F10 is swallowed", true, false, VK_F10, "", false, 0, false},
        {"F11 is swallowed", true, false, VK_F11, "", false, 0, false},
        {"other keys pass", true, false, 'Q', "", false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mApp->mDebugKeysEnabled = c.debugKeys;
        mApp->mOverlaysOn = false;
        mApp->mOverlayMode = 0;
        mApp->mBoxes.clear();
        if (c.shift)
        {
            Send(WM_KEYDOWN, VK_SHIFT);
        }
        // Drains the Shift press before the log is cleared, so that what is logged afterwards
        // belongs to the tested key.
        mApp->ProcessQueuedInput(false);
        mLog.clear();
        Send(WM_KEYDOWN, static_cast<WPARAM>(c.key));
        mApp->ProcessQueuedInput(false);
        // Shift is let go again, or the rows after Shift+F3 would run with it held.
        if (c.shift)
        {
            Send(WM_KEYUP, VK_SHIFT);
            mApp->ProcessQueuedInput(false);
        }

        ASSERT_EQ(mApp->mBoxes.size(), c.box[0] != 0 ? 1u : 0u);
        if (c.box[0] != 0)
        {
            // Compares just the caption's length, 11 characters for "Video Stats"; the text after
            // it may vary.
            EXPECT_EQ(mApp->mBoxes[0].compare(0, strlen(c.box), c.box), 0) << mApp->mBoxes[0];
        }
        EXPECT_EQ(mApp->mOverlaysOn, c.overlays);
        EXPECT_EQ(mApp->mOverlayMode, c.overlayMode);
        EXPECT_EQ(!Logged("KeyDown " + std::to_string(c.key)).empty(), c.widgetSeesKey);
    }
}

TEST_F(WindowProcTest, CtrlAltDTogglesTheDebugKeysAndF2ReportsThePerformance)
{
    // The same chord is pressed twice: first it turns the keys on from their initial off state,
    // then off again.
    for (const bool expected : {true, false})
    {
        Send(WM_KEYDOWN, VK_CONTROL);
        Send(WM_SYSKEYDOWN, VK_MENU);
        Send(WM_SYSKEYDOWN, 'D');
        Send(WM_SYSKEYUP, 'D');
        Send(WM_KEYUP, VK_MENU);
        Send(WM_KEYUP, VK_CONTROL);
        mApp->ProcessQueuedInput(false);
        EXPECT_EQ(mApp->mDebugKeysEnabled, expected);
    }

    mApp->mDebugKeysEnabled = true;
    Send(WM_KEYDOWN, VK_F2);
    mApp->ProcessQueuedInput(false);
    // The first F2 shows no box; the report comes with the second.
    EXPECT_TRUE(mApp->mBoxes.empty());
    Send(WM_KEYDOWN, VK_F2);
    mApp->ProcessQueuedInput(false);
    ASSERT_EQ(mApp->mBoxes.size(), 1u);
    EXPECT_EQ(mApp->mBoxes[0].compare(0, 14, "Perf Results: "), 0);
}

} // namespace
