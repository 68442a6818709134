// The application's dialog table, with the fixed-step loop on a fake clock.

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Dialog.h"
#include "framework/app/DialogButton.h"
#include "framework/app/MouseCode.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/support/FakeClock.h"

namespace
{

using Tern::Dialog;
using Tern::MouseCode;
using Tern::Rect;

// Opens, replaces, waits on and closes dialogs in an 800 by 600 application, and logs the
// callbacks it receives. A dialog is held under its id and, when closed, leaves the table and the
// widget manager at once but is deleted later, from a queue of deferred deletes. The tests follow
// a dialog along that path through real mouse events, the queue and a flag set by its destructor.
// The fake clock has to exist before the application and outlive it.
class DialogApp : public Tern::TernAppBase
{
public:
    std::vector<std::string> mCalls;

    DialogApp()
    {
        mWidth = 800;
        mHeight = 600;
        mWidgetManager->SetScreenSize(800, 600);
        mLoaded = true;
        mVSyncCheckTime = timeGetTime();
    }

    void OnButtonPressed(int id) override { mCalls.push_back("pressed " + std::to_string(id)); }
    void OnButtonClicked(int id) override { mCalls.push_back("clicked " + std::to_string(id)); }
    void OnModalDialogAdded() override { mCalls.push_back("modal added"); }
    void OnModalDialogRemoved() override { mCalls.push_back("modal removed"); }
};

// Tells the test when it is deleted.
class TrackedDialog : public Dialog
{
public:
    // Points to a flag of the test, which must outlive the dialog because the destructor writes to
    // it.
    bool* mDeleted;

    TrackedDialog(int id, bool* deleted)
        : Dialog(nullptr, nullptr, id, false, "", "", "", BUTTONS_OK_CANCEL), mDeleted(deleted)
    {
    }
    ~TrackedDialog() override { *mDeleted = true; }
};

class DialogTableTest : public ::testing::Test
{
protected:
    // The clock comes first: the application notes its draw times at
    // construction.
    DialogTableTest() : mApp(new DialogApp) {}
    // The application goes first, as it may still hold dialogs when the shared colours are reset.
    ~DialogTableTest() override
    {
        mApp.reset();
        Dialog::ResetSharedColors();
    }

    // Moves the mouse before pressing, so the button under the point is the one that gets the
    // press and the release.
    void Click(int x, int y)
    {
        Tern::WidgetManager* const manager = mApp->mWidgetManager;
        manager->MouseMotion(x, y);
        manager->MouseDown(x, y, MouseCode::LEFT);
        manager->MouseUp(x, y, MouseCode::LEFT);
    }

    // Compares addresses without following them, so it says nothing about the widget's own state.
    bool IsQueuedForDeletion(const Tern::Widget* widget) const
    {
        for (const std::pair<int32_t, Tern::Widget*>& entry : mApp->mDeferredDeletes)
        {
            if (entry.second == widget)
            {
                return true;
            }
        }
        return false;
    }

    Platform::ScopedFakeClock mClock;
    std::unique_ptr<DialogApp> mApp;
};

TEST_F(DialogTableTest, OpenDialogSizesAPlainDialogAndItsButtonsReachTheApplicationRenumbered)
{
    Dialog* const dialog = mApp->OpenDialog(7, true, "", "", "", Dialog::BUTTONS_OK_CANCEL);
    // The 400 wide dialog is centred: (800 - 400) / 2 = 200. Its buttons leave 24 at either side
    // and 8 between them: 224 + 172 = 396, and 404 + 172 = 576.
    EXPECT_EQ(dialog->GetRect(), Rect(200, 120, 400, 80));
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(224, 152, 172, 24));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(404, 152, 172, 24));
    EXPECT_EQ(mApp->mWidgetManager->mBaseModalWidget, dialog);
    EXPECT_EQ(mApp->FindDialog(7), dialog);
    EXPECT_EQ(mApp->GetDialogCount(), 1);

    // The first point lies in the left button and the second in the right one. Button ids reach
    // the application as 2000 or 3000 plus the dialog's id 7. Neither click closes the dialog, so
    // its result is that of the later one.
    Click(300, 160);
    Click(500, 160);
    const std::vector<std::string> calls = {"modal added", "pressed 2007", "clicked 2007", "pressed 3007",
                                            "clicked 3007"};
    EXPECT_EQ(mApp->mCalls, calls);
    EXPECT_EQ(dialog->mResult, Dialog::ID_CANCEL);

    mApp->CloseDialog(dialog);
    // The id is already free, so closing it again reports false. The dialog itself can still be
    // compared below, as it waits in the queue.
    EXPECT_FALSE(mApp->CloseDialogById(7));
    EXPECT_EQ(mApp->mCalls.back(), "modal removed");
    EXPECT_EQ(mApp->mWidgetManager->mBaseModalWidget, nullptr);
    EXPECT_TRUE(mApp->mWidgetManager->mWidgets.empty());
    EXPECT_EQ(mApp->GetDialogCount(), 0);
    EXPECT_TRUE(IsQueuedForDeletion(dialog));
}

TEST_F(DialogTableTest, ReusingAnIdClosesTheOldDialogAndReaddingTheSameOneKeepsIt)
{
    bool oldDeleted = false;
    TrackedDialog* const old = new TrackedDialog(7, &oldDeleted);
    mApp->AddDialog(old);
    // Adding the same dialog again must not count as reusing its id, or the dialog would be queued
    // for deletion while still in the table.
    mApp->AddDialog(old);
    EXPECT_EQ(mApp->FindDialog(7), old);
    EXPECT_EQ(mApp->mDialogList.size(), 1u);
    EXPECT_FALSE(IsQueuedForDeletion(old));
    EXPECT_EQ(old->mWidgetManager, mApp->mWidgetManager);

    Dialog* const fresh = mApp->OpenDialog(7, false, "", "", "", Dialog::BUTTONS_OK_CANCEL);
    EXPECT_EQ(mApp->FindDialog(7), fresh);
    EXPECT_EQ(mApp->GetDialogCount(), 1);
    // Only a result of -1 turns into 0; the unset one stays.
    EXPECT_EQ(old->mResult, Dialog::kNoResult);
    EXPECT_TRUE(IsQueuedForDeletion(old));
    // Empties the queue by hand, since no update loop runs in this test.
    mApp->DeleteDeferredWidgets();
    EXPECT_TRUE(oldDeleted);
}

TEST_F(DialogTableTest, WaitingOnADialogThatAnUpdateClosesEndsUnsetAndDeletesItAfterTheWait)
{
    bool deleted = false;
    TrackedDialog* const dialog = new TrackedDialog(7, &deleted);
    mApp->AddDialog(dialog);
    Tern::LoggingWidget closer("closer", nullptr, 0, 0, 10, 10);
    // Closes the dialog from inside the loop that WaitForResult runs, without a button having set
    // a result.
    closer.mOnUpdate = [this] { mApp->CloseDialogById(7); };
    mApp->mWidgetManager->AddWidget(&closer);

    // INT32_MAX is the unset result. The wait still needs the dialog when the loop ends, so
    // deletion must hold off until it has returned.
    EXPECT_EQ(dialog->WaitForResult(true), INT32_MAX);
    EXPECT_GT(closer.mUpdates, 0);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(mApp->GetDialogCount(), 0);

    bool updated = false;
    // Later steps empty the queue. The limit of 1000 updates ends the loop if the deletion never
    // comes.
    while (!deleted && mApp->mUpdateCount < 1000)
    {
        mApp->PumpAndStep(updated);
    }
    EXPECT_TRUE(deleted);
    // The closer is a local and would otherwise be gone before the application that refers to it.
    mApp->mWidgetManager->RemoveWidget(&closer);
}

TEST_F(DialogTableTest, DestroyingTheApplicationWithDialogsOpenOrQueuedIsClean)
{
    bool openDeleted = false;
    bool closedDeleted = false;
    // Leaves one dialog in the delete queue, one open in the table and one open as a modal, so
    // destruction meets the three states together.
    mApp->AddDialog(new TrackedDialog(1, &closedDeleted));
    mApp->CloseDialogById(1);
    mApp->AddDialog(new TrackedDialog(2, &openDeleted));
    mApp->OpenDialog(3, true, "Header", "Some lines", "", Dialog::BUTTONS_YES_NO);
    mApp.reset();
    EXPECT_TRUE(openDeleted);
    EXPECT_TRUE(closedDeleted);
}

} // namespace
