// Opening web addresses and system message boxes.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "tests/framework/app/WindowProcFixture.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/ScriptedMessageBox.h"

namespace
{

using Tern::InputApp;
using Tern::WindowProcTest;

TEST(OpenURL, TheSameAddressWhilePendingStartsTheBrowserOnce)
{
    // Nothing hands this object to the application: it takes the browser's place by existing, so
    // it has to be there before the first OpenURL.
    Platform::FakeUrlOpener opener;
    Tern::TernAppBase app;
    EXPECT_TRUE(app.OpenURL("http://example.test/a", false));
    EXPECT_TRUE(app.OpenURL("http://example.test/a", false));
    EXPECT_EQ(opener.GetOpened().size(), 1u);

    // A different address is launched although the first is still pending. FinishURLOpen then ends
    // the wait for it, so the same address counts as new and is launched again, which gives a, b,
    // b.
    EXPECT_TRUE(app.OpenURL("http://example.test/b", false));
    app.FinishURLOpen();
    EXPECT_TRUE(app.OpenURL("http://example.test/b", false));
    const std::vector<std::string> opened = {"http://example.test/a", "http://example.test/b",
                                             "http://example.test/b"};
    EXPECT_EQ(opener.GetOpened(), opened);

    // A launch that fails leaves nothing pending, even though the call before it had left an
    // address waiting.
    opener.SetFailing(true);
    EXPECT_FALSE(app.OpenURL("http://example.test/c", false));
    EXPECT_FALSE(app.mURLOpenPending);
}

// The update timer ticks every 400 ms, so no gap restarts its count.
class URLTimeoutTest : public WindowProcTest
{
protected:
    // Runs for at least ms, in whole ticks: 6000 makes 15, and 1000 would make 3, or 1200 ms. The
    // clock moves before the message goes out, so the handler sees the new time.
    void TickFor(int ms)
    {
        for (int elapsed = 0; elapsed < ms; elapsed += 400)
        {
            mClock.Advance(400);
            Send(WM_TIMER, 100);
            mApp->ProcessQueuedInput(false);
        }
    }
};

TEST_F(URLTimeoutTest, InactiveAfterEightSecondsCountsAsOpenedActiveAfterTwelveAsFailed)
{
    struct Case
    {
        bool active;
        int stillPendingAt;
        int shutdowns; // close-after shuts down only an opened address
    };
    const Case cases[] = {{false, 8000, 1}, {true, 12000, 0}};
    Platform::FakeUrlOpener opener;
    mApp->mRunning = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.active ? "active" : "inactive");
        mApp->mShutdowns = 0;
        // These ticks pass before the address is opened. If they counted towards its wait, the
        // inactive case would already be settled at its 8000 ms check.
        TickFor(6000);
        mApp->mActive = c.active;
        ASSERT_TRUE(mApp->OpenURL("http://example.test/", true));
        // At exactly the limit the address still waits; the next tick, at 8400 or 12400 ms,
        // settles it.
        TickFor(c.stillPendingAt);
        EXPECT_TRUE(mApp->mURLOpenPending);
        TickFor(400);
        EXPECT_FALSE(mApp->mURLOpenPending);
        EXPECT_EQ(mApp->mShutdowns, c.shutdowns);
    }
}

// Notes what the application shows while a box is up.
class ObservingMessageBox : public Platform::ScriptedMessageBox
{
public:
    std::vector<bool> mPopupShown;
    std::vector<bool> mInputBlocked;

    int Show(HWND owner, const char* text, const char* caption, UINT type) override
    {
        // The flags are noted before the scripted answer returns, because the application takes
        // them back once the box closes.
        mPopupShown.push_back(Tern::gAppBase->mSystemPopupShown);
        mInputBlocked.push_back(Tern::gAppBase->mInputBlocked);
        return ScriptedMessageBox::Show(owner, text, caption, type);
    }
};

TEST(SystemPopup, AFullScreenMessageBoxHandsTheScreenOverWhileItIsUp)
{
    TestSupport::HeadlessDisplay display(32);
    ASSERT_TRUE(display.IsReady());
    Tern::TernAppBase* const app = display.GetApp();
    app->mIsWindowedNow = false;
    // A key held as the box opens may be released while the box has the input, so the application
    // has to forget it.
    app->mWidgetManager->mKeyDown['A'] = true;
    ObservingMessageBox boxes;
    boxes.QueueAnswer(IDYES);

    EXPECT_EQ(app->ShowMessageBox("Sure?", "Question", MB_YESNO), IDYES);
    // One entry in each list also shows that the box came up exactly once.
    EXPECT_EQ(boxes.mPopupShown, std::vector<bool>{true});
    EXPECT_EQ(boxes.mInputBlocked, std::vector<bool>{true});
    EXPECT_FALSE(app->mSystemPopupShown);
    EXPECT_FALSE(app->mInputBlocked);
    EXPECT_FALSE(app->mWidgetManager->mKeyDown['A']);
}

} // namespace
