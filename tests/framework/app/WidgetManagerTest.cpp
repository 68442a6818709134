/*
 * Drives a widget manager with synthetic mouse, keyboard, focus and modal calls and compares what
 * the widgets were told, in order. Logging widgets write each callback as a line into a shared
 * log, which a test takes and empties after each step, so an expected string covers just the calls
 * since the last one. Hit testing comes first, then hover, capture and focus, then modal dialogs,
 * removal, updating and drawing. The geometry keeps local and screen coordinates different, so a
 * missing conversion shows up in the logged numbers.
 */
#include "framework/app/WidgetManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/MouseCode.h"
#include "framework/app/Widget.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/framework/graphics/RecordingImage.h"

namespace
{

using Tern::LoggingWidget;
using Tern::MouseCode;
using Tern::Widget;
using Tern::WidgetFlag;
using Tern::WidgetManager;

// Puts a separator between lines but not before the first. An empty list gives an empty string,
// which the tests use to say that nobody was told anything.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
    {
        all += (all.empty() ? "" : " | ") + line;
    }
    return all;
}

// Hidden from the mouse left of its middle.
class HalfVisibleWidget : public LoggingWidget
{
public:
    using LoggingWidget::LoggingWidget;
    // Coordinates are local to the widget: with a width of 100, x = 49 is see-through and x = 50
    // can be hit.
    bool IsPointVisible(int x, int) override { return x >= mWidth / 2; }
};

TEST(WidgetHitTest, FindsTheTopmostWidgetThatTakesTheMouse)
{
    WidgetManager manager(nullptr);
    LoggingWidget base("base", nullptr, 0, 0, 800, 600);
    LoggingWidget inset("inset", nullptr, 100, 100, 100, 100);
    inset.mInsetLeft = 10;
    inset.mInsetTop = 20;
    inset.mInsetRight = 30;
    // The insets shrink the hit area on each side: it starts at 100 + 10 and 100 + 20, and is 100
    // - 10 - 30 = 60 wide and 100 - 20 - 40 = 40 high.
    inset.mInsetBottom = 40; // hit area (110, 120, 60, 40)
    LoggingWidget under("under", nullptr, 300, 100, 100, 100);
    LoggingWidget disabled("disabled", nullptr, 300, 100, 100, 100);
    disabled.mDisabled = true;
    LoggingWidget ghost("ghost", nullptr, 500, 100, 100, 100);
    ghost.mMouseVisible = false;
    LoggingWidget hidden("hidden", nullptr, 500, 300, 100, 100);
    hidden.mVisible = false;
    HalfVisibleWidget half("half", nullptr, 100, 300, 100, 100);
    LoggingWidget nest("nest", nullptr, 600, 300, 150, 150);
    LoggingWidget child("child", nullptr, 25, 25, 50, 50);
    // The order matters: a widget added later lies above the earlier ones, so "disabled" covers
    // "under" and "base" is found when nothing above it takes the point.
    for (LoggingWidget* w :
         {&base, &inset, &under, &disabled, &ghost, &hidden, static_cast<LoggingWidget*>(&half), &nest})
    {
        manager.AddWidget(w);
    }
    nest.AddWidget(&child);

    struct Case
    {
        int x;
        int y;
        const char* name; // "" for none
        int localX;
        int localY;
    };
    // Local coordinates count from the widget's own corner and not from its inset hit area, so
    // 115,125 is 15,25 in "inset". For the nested child both offsets are taken off: 640 - 600 - 25
    // = 15. The point 900,50 lies outside "base", which is 800 wide.
    const Case cases[] = {
        {105, 150, "base", 105, 150}, // in the inset's left margin
        {115, 125, "inset", 15, 25},  {169, 159, "inset", 69, 59},
        {170, 150, "base", 170, 150}, // past the right inset
        {350, 150, "", 0, 0},         // a disabled widget hides what is under it
        {550, 150, "base", 550, 150}, // not mouse-visible
        {550, 350, "base", 550, 350}, // hidden
        {120, 350, "base", 120, 350}, // the widget says the point is see-through
        {170, 350, "half", 70, 50},   {640, 340, "child", 15, 15},
        {610, 310, "nest", 10, 10},   {900, 50, "", 0, 0},
    };
    for (const Case& k : cases)
    {
        // Looked at again only after a hit; for a miss the test makes no demand on them.
        int localX = 0;
        int localY = 0;
        const Widget* hit = manager.GetWidgetAt(k.x, k.y, &localX, &localY);
        const std::string name = hit == nullptr ? "" : static_cast<const LoggingWidget*>(hit)->mName;
        EXPECT_EQ(name, k.name) << k.x << "," << k.y;
        if (hit != nullptr)
        {
            EXPECT_EQ(localX, k.localX) << k.x << "," << k.y;
            EXPECT_EQ(localY, k.localY) << k.x << "," << k.y;
        }
    }

    // Under a modal widget nothing can be hit; the modal widget and what is
    // inside it can.
    manager.PushBaseModal(&nest);
    EXPECT_EQ(manager.GetWidgetAt(115, 125), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(640, 340), &child);
    EXPECT_EQ(manager.GetWidgetAt(610, 310), &nest);
    manager.PopBaseModal(&nest);
    EXPECT_EQ(manager.GetWidgetAt(115, 125), &inset);
}

// A and B side by side; A asks for the hand cursor. Positions differ from
// the origin so local and global coordinates differ.
class ManagerInput : public ::testing::Test
{
protected:
    // Declared before the widgets that keep its address, so it is built before them and destroyed
    // after them.
    std::vector<std::string> mLog;
    WidgetManager mManager{nullptr};
    // A covers x 20 to 99 and y 10 to 99, and B covers x 200 to 299 and y 0 to 99. The screen
    // point 30,20 is therefore 10,10 in A, and 150,50 lies between the two.
    LoggingWidget mA{"A", &mLog, 20, 10, 80, 90};
    LoggingWidget mB{"B", &mLog, 200, 0, 100, 100};

    void SetUp() override
    {
        mManager.SetScreenSize(800, 600);
        mA.mDoFinger = true;
        mManager.AddWidget(&mA);
        mManager.AddWidget(&mB);
        // Drops whatever adding the widgets logged, so that each test starts from an empty log.
        mLog.clear();
    }

    std::string TakeLog()
    {
        const std::string all = Joined(mLog);
        mLog.clear();
        return all;
    }
};

TEST_F(ManagerInput, HoverFollowsTheMouse)
{
    // Entering comes before the move itself, and the cursor request of A sits between them.
    // Repeating the same position tells the widget nothing, and crossing to B finishes with A,
    // cursor included, before B is entered.
    mManager.MouseMotion(30, 20);
    EXPECT_EQ(TakeLog(), "A Enter | A Finger on | A Move 10,10");
    EXPECT_TRUE(mA.mIsOver);
    mManager.MouseMotion(30, 20);
    EXPECT_EQ(TakeLog(), "");
    mManager.MouseMotion(40, 50);
    EXPECT_EQ(TakeLog(), "A Move 20,40");
    mManager.MouseMotion(250, 50);
    EXPECT_EQ(TakeLog(), "A Leave | A Finger off | B Enter | B Move 50,50");
    EXPECT_FALSE(mA.mIsOver);
    mManager.MouseMotion(150, 50);
    EXPECT_EQ(TakeLog(), "B Leave");
    mManager.MouseMotion(250, 50);
    // Leaving the window ends the hover at once, without a move to a point outside every widget.
    mManager.MouseExit();
    EXPECT_EQ(TakeLog(), "B Enter | B Move 50,50 | B Leave");
    EXPECT_FALSE(mManager.mMouseIn);
    EXPECT_EQ(mManager.mOverWidget, nullptr);
}

TEST_F(ManagerInput, ASecondButtonGoesToTheWidgetHoldingTheFirst)
{
    // The first press captures the mouse for A, and until the last button is up drags, presses and
    // releases go to A wherever the mouse is. They stay in A's coordinates: 250,50 becomes 250 -
    // 20 and 50 - 10, which is 230,40.
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    EXPECT_EQ(TakeLog(), "A Enter | A Finger on | A Move 10,10 | A Down 10,10 b0 c1");
    EXPECT_TRUE(mA.mIsDown);

    // Dragged over B: A loses the hover, B does not get it.
    mManager.MouseMotion(250, 50);
    EXPECT_EQ(TakeLog(), "A Drag 230,40 | A Leave | A Finger off");
    EXPECT_FALSE(mB.mIsOver);

    // The right press lands on A, in A's own coordinates.
    mManager.MouseDown(250, 50, MouseCode::RIGHT);
    EXPECT_EQ(TakeLog(), "B Enter | B Move 50,50 | A Down 230,40 b1 c1");
    // One bit per button: left is 1 and right is 2, so both together read 3.
    EXPECT_EQ(mManager.mDownButtons, 3);
    EXPECT_EQ(mManager.mLastDownButtonId, -1);

    mManager.MouseUp(250, 50, MouseCode::LEFT);
    EXPECT_EQ(TakeLog(), "A Up 230,40 b0 c1");
    EXPECT_EQ(mManager.mLastDownWidget, &mA); // the right button still holds it
    mManager.MouseUp(250, 50, MouseCode::RIGHT);
    EXPECT_EQ(TakeLog(), "A Up 230,40 b1 c1");
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
    EXPECT_EQ(mManager.mActualDownButtons, 0);
}

TEST_F(ManagerInput, ADragHoversOnlyTheCapturedWidget)
{
    // Leaves the move and drag lines out of the log, so that the hover changes stand alone.
    mA.mLogMoves = false;
    mB.mLogMoves = false;
    mManager.MouseDown(30, 20, MouseCode::MIDDLE);
    // B is under the mouse for two moves and hears nothing, since only the captured widget can be
    // hovered during a drag. A is left once and entered again when the mouse returns.
    mManager.MouseMotion(250, 50);
    mManager.MouseMotion(260, 60);
    mManager.MouseMotion(40, 40); // back over A
    EXPECT_EQ(TakeLog(),
              "A Enter | A Finger on | A Down 10,10 b2 c1 | A Leave | A Finger off | A Enter | A Finger on");
    mManager.MouseUp(250, 50, MouseCode::MIDDLE);
    // Released over B: A gets the release, then the hover moves on.
    EXPECT_EQ(TakeLog(), "A Up 230,40 b2 c1 | A Leave | A Finger off | B Enter");
}

TEST_F(ManagerInput, APressOutsideEveryWidgetIsStillRecorded)
{
    // With no widget to capture the mouse, the button must still be noted. Otherwise the next
    // motion would count as a plain hover over A and the release would have no press to match.
    mManager.MouseDown(500, 500, MouseCode::LEFT);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 1);
    EXPECT_EQ(mManager.mActualDownButtons, 1);
    mManager.MouseMotion(30, 20); // a drag with nothing captured hovers nothing
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    mManager.MouseUp(30, 20, MouseCode::LEFT);
    EXPECT_EQ(mManager.mDownButtons, 0);
    EXPECT_EQ(mManager.mActualDownButtons, 0);
    // With the last button up the hover is worked out afresh, so A is entered at the point of
    // release.
    EXPECT_EQ(mManager.mOverWidget, &mA);
    EXPECT_EQ(TakeLog(), "A Enter | A Finger on | A Move 10,10");
}

TEST_F(ManagerInput, APressOutsideThePopupRemovesItFirst)
{
    LoggingWidget popup("P", &mLog, 0, 0, 50, 50);
    mManager.AddWidget(&popup);
    mManager.mPopupWidget = &popup;
    mManager.MouseDown(10, 10, MouseCode::LEFT); // inside: it stays and takes the press
    mManager.MouseUp(10, 10, MouseCode::LEFT);
    EXPECT_EQ(popup.mParent, &mManager);
    mLog.clear();

    // The point 70,20 lies outside the popup's 50 by 50 but inside A. The popup must be out of the
    // tree and the pointer to it cleared before the press is delivered, so that one click both
    // closes it and presses A.
    mManager.MouseDown(70, 20, MouseCode::LEFT); // outside: gone, and the press still lands
    EXPECT_EQ(popup.mParent, nullptr);
    EXPECT_EQ(mManager.mPopupWidget, nullptr);
    EXPECT_EQ(mManager.mLastDownWidget, &mA);
}

TEST_F(ManagerInput, ReleasingTheCaptureSendsAReleasePerHeldButton)
{
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    mManager.MouseDown(30, 20, MouseCode::MIDDLE);
    mLog.clear();
    // The widget gets an ordinary release for each button still held, in the order of the button
    // codes and at the last mouse position, so it never stays pressed after losing the capture.
    mManager.ReleaseMouseCapture();
    EXPECT_EQ(TakeLog(), "A Up 10,10 b0 c1 | A Up 10,10 b2 c1");
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
    EXPECT_FALSE(mA.mIsDown);
}

TEST_F(ManagerInput, DisablingTheWidgetUnderTheMouseAndEnablingItAgain)
{
    mA.mLogMoves = false;
    mManager.MouseMotion(30, 20);
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    mLog.clear();
    // Disabling takes the hover and the capture away at once and sends the release the widget
    // would otherwise miss. The real release that follows finds nobody holding the mouse and is
    // dropped.
    mA.SetDisabled(true);
    EXPECT_EQ(TakeLog(), "A Leave | A Finger off | A Up 10,10 b0 c1");
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    mManager.MouseUp(30, 20, MouseCode::LEFT);
    EXPECT_EQ(TakeLog(), "");
    // The mouse has not moved; enabling repeats the hit test at the last position, so the hover
    // comes back without a motion.
    mA.SetDisabled(false);
    EXPECT_EQ(TakeLog(), "A Enter | A Finger on");

    // The same inside a parent: the still mouse is tested in the parent's
    // coordinates.
    LoggingWidget dialog("D", &mLog, 300, 300, 200, 200);
    LoggingWidget knob("K", &mLog, 20, 20, 50, 50);
    knob.mLogMoves = false;
    mManager.AddWidget(&dialog);
    dialog.AddWidget(&knob);
    // The knob covers 320 to 369 on the screen, and the mouse is at 30,30 inside the dialog.
    // Tested with the screen position 330,330, the knob's own range of 20 to 69 would be missed.
    // The dialog is not entered in between, because a disabled widget still hides what lies under
    // it.
    mManager.MouseMotion(330, 330);
    mLog.clear();
    knob.SetDisabled(true);
    knob.SetDisabled(false);
    EXPECT_EQ(TakeLog(), "K Leave | K Enter");
    EXPECT_EQ(mManager.mOverWidget, &knob);
}

TEST_F(ManagerInput, TheTreeChangingUnderAStillMouseMovesTheHover)
{
    mB.mLogMoves = false;
    // The mouse stays at 250,50 from here on, which is inside the cover's x range of 240 to 289.
    // Adding or showing the cover takes the hover from B, hiding it or moving it away gives it
    // back, and removing B leaves nobody: each change repeats the hit test.
    mManager.MouseMotion(250, 50);
    LoggingWidget cover("C", &mLog, 240, 0, 50, 100);
    cover.mLogMoves = false;
    mManager.AddWidget(&cover);
    cover.SetVisible(false);
    cover.SetVisible(true);
    cover.Move(0, 300);
    mManager.RemoveWidget(&mB);
    EXPECT_EQ(
        TakeLog(),
        "B Enter | B Leave | C Enter | C Leave | B Enter | B Leave | C Enter | C Leave | B Enter | B Leave");
    EXPECT_EQ(mManager.mOverWidget, nullptr);
}

TEST_F(ManagerInput, FocusFollowsPressesAndTheApplication)
{
    mA.mWantsFocus = true;
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    mManager.MouseUp(30, 20, MouseCode::LEFT);
    EXPECT_EQ(mManager.mFocusWidget, &mA);
    EXPECT_TRUE(mA.mHasFocus);
    mManager.MouseDown(250, 20, MouseCode::LEFT); // B does not want it
    mManager.MouseUp(250, 20, MouseCode::LEFT);
    EXPECT_EQ(mManager.mFocusWidget, &mA);

    // Pressed as 65 and then 16 but released as 16 and then 65: the releases come from a walk over
    // the key table and not from the order of the presses.
    mManager.KeyDown(65);
    mManager.KeyDown(16);
    mManager.MouseDown(250, 20, MouseCode::LEFT);
    mLog.clear();
    mManager.LostAppFocus();
    // Every held key comes up, in code order, before the focus goes.
    EXPECT_EQ(TakeLog(), "A KeyUp 16 | A KeyUp 65 | A LostFocus");
    EXPECT_EQ(mManager.mActualDownButtons, 0);
    EXPECT_FALSE(mManager.mKeyDown[65]);
    // A second loss of the application's focus changes nothing, as the keys are already up and the
    // widget has been told.
    mManager.LostAppFocus();
    EXPECT_EQ(TakeLog(), "");

    // Without the application's focus a new focus widget waits for it.
    mB.mWantsFocus = true;
    // The focus widget changes at once, but B is not told until the application has the focus
    // again.
    mManager.SetFocus(&mB);
    EXPECT_EQ(TakeLog(), "A LostFocus");
    mManager.GotAppFocus();
    EXPECT_EQ(TakeLog(), "B GotFocus");

    // Only widgets in this tree can take it.
    LoggingWidget stranger("S", &mLog);
    // A widget outside the tree is treated as no widget, so the old focus is still given up.
    mManager.SetFocus(&stranger);
    EXPECT_EQ(TakeLog(), "B LostFocus");
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
}

TEST_F(ManagerInput, KeysGoToTheFocusWidget)
{
    LoggingWidget c("C", &mLog, 400, 0, 10, 10);
    mManager.AddWidget(&c);
    // Tab follows these links from the focused widget: forward from A to B, and back from B to A.
    mA.mTabNext = &mB;
    mA.mTabPrev = &c;
    mB.mTabPrev = &mA;

    // No focus widget: keys and the wheel only update the table.
    mManager.KeyDown(70);
    mManager.KeyChar('f');
    mManager.KeyUp(70);
    mManager.MouseWheel(-1);
    EXPECT_EQ(TakeLog(), "");

    mManager.SetFocus(&mA);
    mLog.clear();
    struct Step
    {
        const char* what;
        std::function<void(WidgetManager&)> action;
        const char* log;
    };
    // The steps build on each other: Tab hands the focus from A to B, Shift+Tab hands it back, and
    // Ctrl stays down from one step into the next. They cannot be reordered or run alone.
    const Step steps[] = {
        {"wheel", [](WidgetManager& m) { m.MouseWheel(-2); }, "A Wheel -2"},
        {"character", [](WidgetManager& m) { m.KeyChar('x'); }, "A KeyChar 120"},
        {"a code outside the table still arrives", [](WidgetManager& m) { m.KeyDown(300); }, "A KeyDown 300"},
        {"negative code", [](WidgetManager& m) { m.KeyUp(-4); }, "A KeyUp -4"},
        {"Tab moves to the next", [](WidgetManager& m) { m.KeyDown(9); },
         "A KeyDown 9 | A LostFocus | B GotFocus"},
        {"Shift+Tab moves back",
         [](WidgetManager& m)
         {
             // Shift is pressed while B has the focus and released after it has moved, so the
             // release goes to A. Keys are sent to the widget focused at that moment, not to the
             // one that saw the press.
             m.KeyDown(16);
             m.KeyDown(9);
             m.KeyUp(16);
         },
         "B KeyDown 16 | B KeyDown 9 | B LostFocus | A GotFocus | A KeyUp 16"},
        {"Ctrl+Tab goes nowhere without a default-tab widget",
         [](WidgetManager& m)
         {
             m.KeyDown(17);
             m.KeyChar('\t');
         },
         "A KeyDown 17"},
        {"Ctrl+Tab goes to the default-tab widget only; its key-up to no one",
         [&c](WidgetManager& m)
         {
             // C receives the character without taking the focus, which is why the release of Ctrl
             // still goes to A.
             m.mDefaultTab = &c;
             m.KeyChar('\t');
             m.KeyUp(9);
             m.KeyUp(17);
         },
         "C KeyChar 9 | A KeyUp 17"},
    };
    for (const Step& step : steps)
    {
        step.action(mManager);
        EXPECT_EQ(TakeLog(), step.log) << step.what;
    }
    EXPECT_FALSE(mManager.mKeyDown[17]);
}

// A dialog D with a button K inside, over A and B.
class ManagerModal : public ManagerInput
{
protected:
    // The dialog is not in the manager's tree yet; each test adds it when needed. The button then
    // lies at 410,10 on the screen.
    LoggingWidget mD{"D", &mLog, 400, 0, 200, 200};
    LoggingWidget mK{"K", &mLog, 10, 10, 50, 50};

    void SetUp() override
    {
        // The base step adds A and B and clears the log, so it runs before the flags for these
        // tests are set.
        ManagerInput::SetUp();
        mA.mLogMoves = false;
        mB.mLogMoves = false;
        mK.mLogMoves = false;
        mA.mWantsFocus = true;
        mK.mWantsFocus = true;
        mD.AddWidget(&mK);
    }
};

TEST_F(ManagerModal, WidgetsUnderAModalDialogAreUpdatedAndDrawnButNotTouchable)
{
    Tern::RecordingImage screen(800, 600);
    mManager.mImage = &screen;
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    mManager.MouseUp(30, 20, MouseCode::LEFT);
    mLog.clear();

    mManager.AddWidget(&mD);
    // Pushed with the default masks, the dialog takes both the hover and the focus from the
    // widgets below it. Nothing gets the focus in exchange until a widget in the dialog is
    // pressed.
    mManager.PushBaseModal(&mD);
    EXPECT_EQ(TakeLog(), "A Leave | A Finger off | A LostFocus");
    EXPECT_EQ(mManager.mFocusWidget, nullptr);

    mManager.MouseMotion(250, 50);
    mManager.MouseDown(250, 50, MouseCode::LEFT);
    mManager.MouseUp(250, 50, MouseCode::LEFT);
    EXPECT_EQ(TakeLog(), "");
    mManager.MouseDown(420, 20, MouseCode::LEFT);
    mManager.MouseUp(420, 20, MouseCode::LEFT);
    EXPECT_EQ(TakeLog(), "K Enter | K GotFocus | K Down 10,10 b0 c1 | K Up 410,10 b0 c1");

    // The modal masks stop input and not the frame: A and B are still updated and drawn. Siblings
    // go in the order they were added and a child follows its parent, so K is last.
    mManager.UpdateFrame();
    mManager.MarkAllDirty();
    mManager.DrawDirtyWidgets();
    EXPECT_EQ(TakeLog(),
              "A Update | B Update | D Update | K Update | A Draw 20,10 | B Draw 200,0 | D Draw 400,0 | "
              "K Draw 410,10");

    // A dialog that keeps the mouse below it (no masks) leaves the hover alone.
    LoggingWidget soft("S", &mLog, 0, 300, 10, 10);
    mManager.RemoveWidget(&mD);
    mManager.PopBaseModal(&mD);
    mManager.MouseMotion(30, 20);
    mManager.AddWidget(&soft);
    // With both masks zero no flag is taken from the widgets below, so A still receives the mouse
    // while the dialog is modal.
    mManager.PushBaseModal(&soft, 0, 0);
    mLog.clear();
    mManager.MouseMotion(31, 20);
    EXPECT_EQ(mManager.mOverWidget, &mA);
}

TEST_F(ManagerModal, ClosingTheDialogGivesTheFocusBack)
{
    struct Case
    {
        const char* name;
        bool removeFirst; // the shell removes a dialog before it pops it
        bool otherTakesFocus;
    };
    // Popping gives back the focus saved at the push only if no widget has it by then. Removing D
    // takes the focus from K, so the pop that follows restores A. Popped first, K still has the
    // focus and A gets nothing, and the removal then leaves none. In the last case B has taken the
    // focus and keeps it.
    const Case cases[] = {
        {"removed, then popped", true, false},
        {"popped while inside the tree", false, false},
        {"someone else took it meanwhile", true, true},
    };
    for (const Case& k : cases)
    {
        mManager.SetFocus(&mA);
        mManager.AddWidget(&mD);
        mManager.PushBaseModal(&mD);
        mManager.SetFocus(&mK);
        if (k.otherTakesFocus)
        {
            mManager.RemoveWidget(&mD);
            mManager.SetFocus(&mB);
        }
        else if (k.removeFirst)
        {
            mManager.RemoveWidget(&mD);
        }
        mManager.PopBaseModal(&mD);
        if (!k.removeFirst)
        {
            mManager.RemoveWidget(&mD);
        }
        EXPECT_EQ(mManager.mBaseModalWidget, nullptr) << k.name;
        EXPECT_TRUE(mManager.mPreModalInfoList.empty()) << k.name;
        if (k.otherTakesFocus)
        {
            EXPECT_EQ(mManager.mFocusWidget, &mB) << k.name;
        }
        else if (k.removeFirst)
        {
            EXPECT_EQ(mManager.mFocusWidget, &mA) << k.name;
        }
        else
        {
            // K kept the focus through the pop and lost it with the removal.
            EXPECT_EQ(mManager.mFocusWidget, nullptr) << k.name;
        }
        // The next case starts without a focus widget left over from this one.
        mManager.SetFocus(nullptr);
    }
}

TEST_F(ManagerModal, TheModalStackPopsOnlyItsTopAndSkipsRemovedDialogs)
{
    LoggingWidget second("E", &mLog, 600, 300, 100, 100);
    mManager.SetFocus(&mA);
    mManager.AddWidget(&mD);
    mManager.PushBaseModal(&mD);
    mManager.SetFocus(&mK);
    mManager.AddWidget(&second);
    // Takes the mouse but not the keyboard from the widgets below, so the focus may stay with K.
    mManager.PushBaseModal(&second, 0, WidgetFlag::Mouse);
    EXPECT_EQ(mManager.mFocusWidget, &mK); // the second dialog leaves the focus where it was

    mManager.PopBaseModal(&mD); // not on top: nothing
    EXPECT_EQ(mManager.mBaseModalWidget, &second);
    EXPECT_EQ(mManager.mPreModalInfoList.size(), 2u);

    // The first dialog goes away with its button, which the second entry
    // had saved as the focus: neither may come back.
    mManager.RemoveWidget(&mD);
    mLog.clear();
    // The entry for the second dialog leads back to D with K focused, and both have left the tree.
    // The pop passes over it to the entry below, which had no dialog and A focused. One call
    // therefore takes the list from two entries to none.
    mManager.PopBaseModal(&second);
    EXPECT_TRUE(mManager.mPreModalInfoList.empty());
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, &mA);
    EXPECT_EQ(TakeLog(), "A GotFocus");
    EXPECT_EQ(mManager.mBelowModalFlagsRemove, 0u);
}

TEST_F(ManagerInput, RemovingAWidgetForgetsEveryRoleItHad)
{
    mA.mWantsFocus = true;
    mA.mLogMoves = false;
    mManager.MouseDown(30, 20, MouseCode::LEFT);
    mManager.mDefaultTab = &mA;
    // A is now hovered, pressed, focused, the default-tab target and the modal widget at once, so
    // one removal has to clear each of these pointers.
    mManager.PushBaseModal(&mA);
    mLog.clear();
    mManager.RemoveWidget(&mA);
    // The widget is told in order: the hover goes, then the held button, then the focus.
    EXPECT_EQ(TakeLog(), "A Leave | A Finger off | A Up 10,10 b0 c1 | A LostFocus");
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mDefaultTab, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
    EXPECT_EQ(mA.mWidgetManager, nullptr);
    // Late input after the removal must not reach the widget that held the button and the focus.
    mManager.MouseUp(30, 20, MouseCode::LEFT);
    mManager.KeyChar('\t');
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ManagerInput, LostFocusMasksApplyWhileTheApplicationIsInactive)
{
    mManager.mLostFocusFlagsRemove = WidgetFlag::Update;
    mManager.UpdateFrame();
    mManager.LostAppFocus();
    mManager.UpdateFrame();
    mManager.GotAppFocus();
    mManager.UpdateFrame();
    // Three frames ran, and the one between losing and regaining the focus did not update A,
    // because the mask applied just then.
    EXPECT_EQ(mA.mUpdates, 2);
    EXPECT_EQ(mManager.GetWidgetFlags(), 61u);
}

TEST_F(ManagerInput, QueuedOverlaysAreDrawnUnderHigherPriorities)
{
    Tern::RecordingImage screen(800, 600);
    mManager.mImage = &screen;
    LoggingWidget dialog("D", &mLog, 400, 0, 10, 10);
    dialog.mPriority = 1;
    mManager.AddWidget(&dialog);
    mA.mOnDraw = [&]()
    {
        // Both overlays are asked for while A is being drawn, before B has been. A's, at priority
        // 0, comes out after the widgets of priority 0 and before the dialog, which has priority
        // 1; B's, at priority 2, waits until the dialog is drawn.
        mManager.DeferOverlay(&mB, 2);
        mManager.DeferOverlay(&mA, 0);
    };
    mManager.MarkAllDirty();
    mLog.clear();
    mManager.DrawDirtyWidgets();
    EXPECT_EQ(TakeLog(), "A Draw 20,10 | B Draw 200,0 | A Overlay 20,10 | D Draw 400,0 | B Overlay 200,0");
    // The queue and the current graphics pointer belong to one drawing pass; left behind, they
    // would carry over into the next.
    EXPECT_TRUE(mManager.mDeferredOverlayWidgets.empty());
    EXPECT_EQ(mManager.mCurG, nullptr);
}

} // namespace
