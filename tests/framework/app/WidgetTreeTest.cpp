/*
 * Exercises a widget tree end to end: child order, update and draw passes, the spread of dirty
 * marks, and the colour, number and text helpers of a widget. The pass tests put LoggingWidgets
 * under a WidgetManager, run UpdateFrame or DrawDirtyWidgets, and then compare the event log, the
 * flags or the child list with an expected string. The mOnUpdate and mOnDraw hooks run code in the
 * middle of a pass, which is how the list gets changed while it is being walked. Drawing clears
 * dirty marks, so tests of what a change marks must draw first to start from a clean tree.
 */
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/Widget.h"
#include "framework/app/WidgetContainer.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/framework/graphics/DDImageTestDisplay.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"

namespace
{

using Tern::Color;
using Tern::LoggingWidget;
using Tern::Rect;
using Tern::Widget;
using Tern::WidgetContainer;
using Tern::WidgetManager;

// Walks mWidgets from bottom to top and joins the names with spaces. The cast is unchecked, so the
// container may hold nothing but LoggingWidgets or classes derived from it. An empty container
// gives an empty string.
std::string ChildNames(const WidgetContainer& container)
{
    std::string names;
    for (const Widget* child : container.mWidgets)
    {
        names += (names.empty() ? "" : " ") + static_cast<const LoggingWidget*>(child)->mName;
    }
    return names;
}

// Folds a log into one string, so a single comparison checks the content, the order and the number
// of events together.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
    {
        all += (all.empty() ? "" : " | ") + line;
    }
    return all;
}

TEST(WidgetTree, ChildListKeepsOrderAndPreOrderDecidesWhatIsBelow)
{
    std::vector<std::string> log;
    WidgetContainer root;
    LoggingWidget a("A", &log), b("B", &log), c("C", &log), inner("I", &log), outsider("X", &log);
    root.AddWidget(&a);
    root.AddWidget(&b);
    root.AddWidget(&a); // already a child: stays once, stays in place
    root.AddWidget(&c);
    b.AddWidget(&inner);
    EXPECT_EQ(ChildNames(root), "A B C");
    EXPECT_EQ(inner.mParent, &b);
    EXPECT_EQ(a.mParent, &root);

    // The moved widget is taken out and put back directly after its anchor, so A B C becomes B A
    // C.
    root.PlaceAbove(&a, &b);
    EXPECT_EQ(ChildNames(root), "B A C");
    root.PlaceAbove(&b, &outsider); // anchor not a child: on top
    EXPECT_EQ(ChildNames(root), "A C B");
    root.PlaceAbove(&outsider, &a); // not a child: nothing
    EXPECT_EQ(ChildNames(root), "A C B");
    // Just the two calls that really moved a child report a change, and the moved widget is the
    // one that receives it. The repeated AddWidget and the PlaceAbove on a non-child leave no
    // entry.
    EXPECT_EQ(Joined(log), "A OrderChanged | B OrderChanged");

    // Pre-order: A, C, B, I.
    struct Case
    {
        const Widget* a;
        const Widget* b;
        bool below;
    };
    // The answer depends on which of the two the pre-order walk meets first. That also settles the
    // outsider rows: A is found and X never is, so A counts as below X, while X does not count as
    // below A.
    const Case cases[] = {
        {&a, &inner, true},  {&inner, &a, false}, {&b, &inner, true}, // a parent is drawn before its children
        {&inner, &b, false}, {&c, &b, true},      {&a, &outsider, true}, {&outsider, &a, false},
        {&a, &a, false}, // nothing is below itself
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(root.IsBelow(k.a, k.b), k.below) << static_cast<const LoggingWidget*>(k.a)->mName << " "
                                                   << static_cast<const LoggingWidget*>(k.b)->mName;
    }

    root.RemoveWidget(&c);
    // Removing a widget that is no longer a child has to be harmless, so the same call is made
    // twice.
    root.RemoveWidget(&c);
    EXPECT_EQ(ChildNames(root), "A B");
    EXPECT_EQ(c.mParent, nullptr);
}

// Children A B C D under the manager; B's update changes the list.
TEST(WidgetTree, ChangingTheListDuringAnUpdateNeitherSkipsNorRepeatsASibling)
{
    struct Case
    {
        const char* name;
        // Runs inside B's update, with the four widgets in w at indices 0 to 3 for A to D.
        std::function<void(WidgetManager&, LoggingWidget* w[4])> duringB;
        // Names in the order they updated during the frame in which the change happens.
        const char* updated;
        // The child list once that frame is over.
        const char* after;
    };
    // A widget removed before its turn must not update, one removed after its turn already has,
    // and one moved behind the walk waits for the next frame. In the last row D goes directly
    // after A, giving A D B C while B is updating, so the walk goes on to C and D misses this
    // frame.
    const Case cases[] = {
        {"B removes itself", [](WidgetManager& m, LoggingWidget* w[4]) { m.RemoveWidget(w[1]); }, "A B C D",
         "A C D"},
        {"B removes the next one", [](WidgetManager& m, LoggingWidget* w[4]) { m.RemoveWidget(w[2]); },
         "A B D", "A B D"},
        {"B removes the one before", [](WidgetManager& m, LoggingWidget* w[4]) { m.RemoveWidget(w[0]); },
         "A B C D", "B C D"},
        {"B removes itself and the next",
         [](WidgetManager& m, LoggingWidget* w[4])
         {
             // Both the current entry and its successor disappear here, so a walk that had
             // remembered C as its next stop would be left holding a removed widget. It has to
             // continue at D.
             m.RemoveWidget(w[1]);
             m.RemoveWidget(w[2]);
         },
         "A B D", "A D"},
        // Moved to the top the traversal reaches B again; it still updates once.
        {"B moves itself on top", [](WidgetManager& m, LoggingWidget* w[4]) { m.PlaceAbove(w[1], nullptr); },
         "A B C D", "A C D B"},
        {"B leaves and comes back",
         [](WidgetManager& m, LoggingWidget* w[4])
         {
             // Coming back appends B at the end, ahead of the walk, so B is met a second time in
             // the same frame. The check that mUpdates is 1 proves the second meeting is skipped.
             m.RemoveWidget(w[1]);
             m.AddWidget(w[1]);
         },
         "A B C D", "A C D B"},
        {"B moves D below itself", [](WidgetManager& m, LoggingWidget* w[4]) { m.PlaceAbove(w[3], w[0]); },
         "A B C", "A D B C"},
    };
    for (const Case& k : cases)
    {
        std::vector<std::string> log;
        WidgetManager manager(nullptr);
        // The widgets are locals of the loop body and the manager just points at them, so a
        // removed widget can still be inspected after the frame.
        LoggingWidget a("A", &log), b("B", &log), c("C", &log), d("D", &log);
        LoggingWidget* w[4] = {&a, &b, &c, &d};
        for (LoggingWidget* each : w)
        {
            manager.AddWidget(each);
        }
        // The hook captures k, manager and w by reference. That works because they all live until
        // the end of this iteration and the hook is called from the UpdateFrame calls below.
        b.mOnUpdate = [&]() { k.duringB(manager, w); };
        manager.UpdateFrame();

        std::string updated;
        for (const std::string& line : log)
        {
            // A log line is a one-letter name, a space and the event, so the event starts at index
            // 2. Comparing the rest of the line in full drops other entries such as "B
            // OrderChanged", and the size test keeps compare from starting beyond the end of a
            // short line.
            if (line.size() > 2 && line.compare(2, std::string::npos, "Update") == 0)
            {
                updated += (updated.empty() ? "" : " ") + line.substr(0, 1);
            }
        }
        EXPECT_EQ(updated, k.updated) << k.name;
        EXPECT_EQ(ChildNames(manager), k.after) << k.name;
        EXPECT_EQ(b.mUpdates, 1) << k.name;

        // The next frame walks the new list normally.
        b.mOnUpdate = nullptr;
        log.clear();
        manager.UpdateFrame();
        for (LoggingWidget* each : w)
        {
            const bool inTree = each->mParent != nullptr;
            // One update is expected for having been reached in the first frame, plus one for
            // still being in the tree in the second. With "B removes the next one", C gets 0 + 0 =
            // 0 and D gets 1 + 1 = 2. With "B moves D below itself", D gets 0 + 1 = 1.
            EXPECT_EQ(each->mUpdates,
                      (std::string(k.updated).find(each->mName) != std::string::npos) + inTree)
                << k.name << " " << each->mName;
        }
    }
}

TEST(WidgetTree, UpdateFlagsMasksAndTheDirtyEveryUpdateFlag)
{
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    LoggingWidget frozen("F", &log), inner("I", &log), ticking("T", &log);
    // The flag is removed on the parent alone. The child keeps its own flags and still must not
    // update, because the walk does not descend with the flag masked out.
    frozen.mWidgetFlagsRemove = Tern::WidgetFlag::Update; // the whole subtree stops updating
    ticking.mWidgetFlagsAdd = Tern::WidgetFlag::MarkDirty;
    manager.AddWidget(&frozen);
    frozen.AddWidget(&inner);
    manager.AddWidget(&ticking);

    // Clears the marks the widgets carry from being added, so that a mark seen after the update
    // can only come from the update itself. This works although the manager has no mImage here.
    manager.DrawDirtyWidgets();
    EXPECT_FALSE(ticking.mDirty);
    EXPECT_TRUE(manager.UpdateFrame()); // the root saw a change
    // The counts cannot be negative, so a sum of 0 means neither widget updated.
    EXPECT_EQ(frozen.mUpdates + inner.mUpdates, 0);
    EXPECT_EQ(ticking.mUpdates, 1);
    EXPECT_TRUE(ticking.mDirty);
    EXPECT_FALSE(frozen.mDirty);

    // Drawing answers the root's flag: an update that changes nothing says so.
    manager.DrawDirtyWidgets();
    // With the extra flag gone the widget still updates but no longer marks itself. The root was
    // cleared by the draw above, so UpdateFrame has no change to report.
    ticking.mWidgetFlagsAdd = 0;
    EXPECT_FALSE(manager.UpdateFrame());
}

// The screen is 800 x 600. In list order: under (0,0,400,400), low, mid and
// top overlapping in a staircase, far apart from them, and panel holding
// knob.
class DirtyMarking : public ::testing::Test
{
public:
    std::vector<std::string> mLog;
    Tern::RecordingImage mScreen{800, 600};
    WidgetManager mManager{nullptr};
    // Low spans 100 to 200 and top starts at 200, so those two touch at a corner without
    // overlapping. Mid spans 150 to 250 and overlaps both, which makes it the link through which a
    // mark on low reaches top. Under covers all three completely.
    LoggingWidget mUnder{"under", &mLog, 0, 0, 400, 400};
    LoggingWidget mLow{"low", &mLog, 100, 100, 100, 100};
    LoggingWidget mMid{"mid", &mLog, 150, 150, 100, 100};
    LoggingWidget mTop{"top", &mLog, 200, 200, 20, 20};
    LoggingWidget mFar{"far", &mLog, 600, 500, 50, 50};
    LoggingWidget mPanel{"panel", &mLog, 600, 100, 100, 100};
    // The position is relative to the panel, so on screen the knob is at 610,110.
    LoggingWidget mKnob{"knob", &mLog, 10, 10, 20, 20};

    void SetUp() override
    {
        mManager.SetScreenSize(800, 600);
        mManager.mImage = &mScreen;
        // The order of this list is the stacking order: each widget lies above those added before
        // it.
        for (LoggingWidget* w : {&mUnder, &mLow, &mMid, &mTop, &mFar, &mPanel})
        {
            mManager.AddWidget(w);
        }
        mPanel.AddWidget(&mKnob);
    }

    // Names come out in a fixed order, stacking order with the knob last, whatever order the marks
    // were set in. The expected strings in the tables must follow it.
    std::string DirtyNames()
    {
        std::string names;
        for (LoggingWidget* w : {&mUnder, &mLow, &mMid, &mTop, &mFar, &mPanel, &mKnob})
        {
            if (w->mDirty)
            {
                names += (names.empty() ? "" : " ") + w->mName;
            }
        }
        return names;
    }
};

TEST_F(DirtyMarking, RedrawsWhatShowsThroughAndWhatLiesOnTop)
{
    struct Case
    {
        const char* name;
        std::function<void(DirtyMarking&)> action;
        const char* dirty;
    };
    // Marks travel up to whatever overlaps on top, and down when something underneath may show
    // through. Hiding mid walks down to under, which then marks everything lying on it. That is
    // why low is in the result, and mid is listed too although it is hidden.
    const Case cases[] = {
        {"a dirty widget drags along what lies on it, in a chain",
         [](DirtyMarking& t) { t.mLow.MarkDirty(); }, "low mid top"},
        {"the top one alone", [](DirtyMarking& t) { t.mTop.MarkDirty(); }, "top"},
        // The opaque one under all of its area ends the walk down, and brings
        // what lies on top of itself.
        {"hiding redraws what was under and over it", [](DirtyMarking& t) { t.mMid.SetVisible(false); },
         "under low mid top"},
        {"a see-through widget redraws down to an opaque cover",
         [](DirtyMarking& t)
         {
             // Top covers 200 to 220 in both directions, which lies wholly inside mid. Mid is
             // opaque, so the walk down stops there and under stays unmarked.
             t.mTop.mHasAlpha = true;
             t.mTop.MarkDirty();
         },
         "mid top"},
        {"a cover with transparencies does not stop the walk",
         [](DirtyMarking& t)
         {
             // Mid no longer ends the walk, so it goes on to under. Low does not overlap top at
             // all and is marked only because it lies on under.
             t.mMid.mHasTransparencies = true;
             t.mTop.mHasAlpha = true;
             t.mTop.MarkDirty();
         },
         "under low mid top"},
        {"showing a widget hidden since the last draw redraws what lies on it",
         [](DirtyMarking& t)
         {
             t.mMid.SetVisible(false);
             // Drawing while mid is hidden clears the marks left by hiding it, so the result shows
             // what SetVisible(true) marks by itself.
             t.mManager.DrawDirtyWidgets();
             t.mMid.SetVisible(true);
         },
         "mid top"},
        {"moving redraws what lies on the new place",
         [](DirtyMarking& t)
         {
             t.mManager.DrawDirtyWidgets();
             // The new area runs from 610,510 to 710,610 and overlaps far, which spans 600,500 to
             // 650,550. The old area is uncovered as well, so under is marked and brings low, mid
             // and top with it. The panel is untouched by either area.
             t.mLow.Move(610, 510);
         },
         "under low mid top far"},
        {"a child shown again redraws its parent",
         [](DirtyMarking& t)
         {
             t.mKnob.SetVisible(false);
             t.mManager.DrawDirtyWidgets();
             t.mKnob.SetVisible(true);
         },
         "panel knob"},
        {"a child marks its parent only", [](DirtyMarking& t) { t.mKnob.MarkDirty(); }, "panel knob"},
    };
    for (const Case& k : cases)
    {
        // Fresh positions and flags for each case.
        mLow.Resize(100, 100, 100, 100);
        mMid.SetVisible(true);
        mKnob.SetVisible(true);
        mTop.mHasAlpha = false;
        mMid.mHasTransparencies = false;
        // This must come after the resets, since moving or showing a widget sets marks of its own.
        // The assertion below confirms that the case starts with none.
        mManager.DrawDirtyWidgets();
        ASSERT_EQ(DirtyNames(), "") << k.name;

        k.action(*this);
        EXPECT_EQ(DirtyNames(), k.dirty) << k.name;
    }
}

TEST_F(DirtyMarking, DrawingPaintsDirtyTopLevelWidgetsWholeAndClearsThem)
{
    mManager.DrawDirtyWidgets();
    mLog.clear();
    // The knob is marked before far, yet far is drawn first: drawing follows the child list, not
    // the order of marking.
    mKnob.MarkDirty();
    mFar.MarkDirty();
    EXPECT_TRUE(mManager.DrawDirtyWidgets());
    // The panel is drawn whole, its child translated into place.
    EXPECT_EQ(Joined(mLog), "far Draw 600,500 | panel Draw 600,100 | knob Draw 610,110");
    EXPECT_EQ(DirtyNames(), "");

    mLog.clear();
    // Nothing has been marked since the last pass, so there is nothing to draw and the result is
    // false.
    EXPECT_FALSE(mManager.DrawDirtyWidgets());
    mMid.SetVisible(false);
    // A hidden widget can be marked, but the pass leaves it out. Its neighbours are still drawn,
    // with under filling the place where mid was.
    mMid.MarkDirty();
    mLog.clear();
    mManager.DrawDirtyWidgets();
    EXPECT_EQ(Joined(mLog), "under Draw 0,0 | low Draw 100,100 | top Draw 200,200");
}

TEST_F(DirtyMarking, MarkAllDirtyReachesEveryNode)
{
    mManager.DrawDirtyWidgets();
    mManager.MarkAllDirty();
    EXPECT_EQ(DirtyNames(), "under low mid top far panel knob");
    EXPECT_TRUE(mManager.mDirty);
}

// A child's draw changes its parent's list; the rest are drawn once each.
TEST(WidgetTree, ChangingTheListDuringADrawIsSafe)
{
    struct Case
    {
        const char* name;
        bool topLevel; // the three are the manager's own children, else a panel's
        int removedBy; // index of the one whose draw removes
        int removed;
        const char* drawn;
    };
    const Case cases[] = {
        {"a child removes itself", false, 0, 0, "A B C"},
        {"a child removes the next one", false, 0, 1, "A C"},
        {"the last removes itself", false, 2, 2, "A B C"},
        {"a top-level widget removes itself", true, 1, 1, "A B C"},
        {"a top-level widget removes the next one", true, 0, 1, "A C"},
    };
    for (const Case& k : cases)
    {
        std::vector<std::string> log;
        Tern::RecordingImage screen(800, 600);
        WidgetManager manager(nullptr);
        manager.mImage = &screen;
        // The panel gets no log, so its own draw does not show up among the letters compared
        // below.
        LoggingWidget panel("P", nullptr, 0, 0, 800, 600);
        LoggingWidget a("A", &log, 0, 0, 10, 10), b("B", &log, 10, 0, 10, 10), c("C", &log, 20, 0, 10, 10);
        LoggingWidget* w[3] = {&a, &b, &c};
        // The cast gives both branches of the conditional a common type; a WidgetManager pointer
        // and a LoggingWidget pointer do not convert to each other.
        WidgetContainer* parent = k.topLevel ? static_cast<WidgetContainer*>(&manager) : &panel;
        if (!k.topLevel)
        {
            manager.AddWidget(&panel);
        }
        for (LoggingWidget* each : w)
        {
            parent->AddWidget(each);
        }
        // The hook fires in the middle of the pass. In the rows where A removes B, B must not be
        // drawn, and C must be neither skipped nor drawn twice.
        w[k.removedBy]->mOnDraw = [&]() { parent->RemoveWidget(w[k.removed]); };
        manager.MarkAllDirty();
        manager.DrawDirtyWidgets();

        std::string drawn;
        for (const std::string& line : log)
        {
            // Takes the first letter of each log line, which works because the names are one
            // letter long and drawing is what the pass logs.
            drawn += (drawn.empty() ? "" : " ") + line.substr(0, 1);
        }
        EXPECT_EQ(drawn, k.drawn) << k.name;
        EXPECT_EQ(w[k.removed]->mParent, nullptr) << k.name;
    }
}

// Records the state each Draw is handed.
class StateWidget : public LoggingWidget
{
public:
    using LoggingWidget::LoggingWidget;
    Rect mSeenClip;
    // This default and the one below are the opposite of what the test expects, so the test cannot
    // pass unless Draw ran and copied the real values.
    bool mSeenFastStretch = false;
    bool mSeenLinearBlend = true;
    void Draw(Tern::Graphics* g) override
    {
        // The base class does the logging, so a StateWidget appears in the log like a plain
        // LoggingWidget.
        LoggingWidget::Draw(g);
        mSeenClip = g->mClipRect;
        mSeenFastStretch = g->mFastStretch;
        mSeenLinearBlend = g->mLinearBlend;
    }
};

TEST(WidgetTree, DrawAllClipsToTheNodeAndHonoursTheFlags)
{
    std::vector<std::string> log;
    Tern::RecordingImage screen(800, 600);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    StateWidget panel("P", &log, 100, 100, 50, 50);
    StateWidget noDraw("N", &log, 0, 0, 10, 10);
    StateWidget unclipped("U", &log, 30, 30, 40, 40);
    StateWidget clipped("C", &log, 40, 40, 30, 30);
    manager.AddWidget(&panel);
    panel.AddWidget(&noDraw);
    panel.AddWidget(&unclipped);
    panel.AddWidget(&clipped);
    // Masks drawing for this node, so N is missing from the expected log while its siblings are
    // still drawn.
    noDraw.mWidgetFlagsRemove = Tern::WidgetFlag::Draw;
    unclipped.mClip = false;

    manager.MarkAllDirty();
    manager.DrawDirtyWidgets();
    EXPECT_EQ(Joined(log), "P Draw 100,100 | U Draw 130,130 | C Draw 140,140");
    EXPECT_EQ(panel.mSeenClip, Rect(100, 100, 50, 50));
    EXPECT_EQ(unclipped.mSeenClip, Rect(100, 100, 50, 50)); // only the panel's clip
    // The widget spans 140 to 170 on screen and the panel ends at 150, so 10 of its 30 pixels
    // remain in each direction.
    EXPECT_EQ(clipped.mSeenClip, Rect(140, 140, 10, 10));   // its own within the panel's
    // Without 3D: fast stretching, no linear blending.
    EXPECT_TRUE(clipped.mSeenFastStretch);
    EXPECT_FALSE(clipped.mSeenLinearBlend);
}

TEST(WidgetTree, ASurfaceScreenStaysLockedForTheWholeDrawPass)
{
    DDImageTest::DDImageTestDisplay display(32);
    Tern::DDImage screen(display.Get());
    const std::vector<uint32_t> black(16 * 16, 0xFF000000);
    screen.SetBits(black.data(), 16, 16);
    // The lock count is meaningful only with a real surface behind the image, so the test stops
    // here if none can be made.
    ASSERT_TRUE(screen.GenerateSurface());

    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    LoggingWidget a("A", nullptr, 0, 0, 8, 8), b("B", nullptr, 8, 8, 8, 8);
    std::vector<int> lockCounts;
    a.mOnDraw = [&]() { lockCounts.push_back(screen.mLockCount); };
    b.mOnDraw = [&]() { lockCounts.push_back(screen.mLockCount); };
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    EXPECT_TRUE(manager.DrawDirtyWidgets());
    // Both draws see exactly one lock. The 0 afterwards shows that the pass releases what it took.
    EXPECT_EQ(lockCounts, (std::vector<int>{1, 1}));
    EXPECT_EQ(screen.mLockCount, 0);
}

TEST(WidgetTree, ColourTable)
{
    LoggingWidget w("W", nullptr);
    EXPECT_EQ(w.GetColor(3), Color(0, 0, 0, 255));
    EXPECT_TRUE(w.mColors.empty()); // reading past the end does not grow it
    EXPECT_EQ(w.GetColorOr(3, Color(1, 2, 3, 4)), Color(1, 2, 3, 4));

    // Writing beyond the end grows the table to index + 1, here 6 entries, and fills the gap with
    // opaque black, the same colour GetColor gives for a missing entry.
    w.SetColor(5, Color(9, 8, 7, 6));
    ASSERT_EQ(w.mColors.size(), 6u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(w.mColors[size_t(i)], Color(0, 0, 0, 255));
    }
    EXPECT_EQ(w.GetColor(5), Color(9, 8, 7, 6));
    w.SetColor(-1, Color(1, 1, 1)); // no such entry: ignored
    EXPECT_EQ(w.mColors.size(), 6u);

    const int rgb[2][3] = {{255, 0, 0}, {0, 255, 0}};
    // Replaces the whole table instead of overwriting its start: six entries become two.
    // Three-component colours get an alpha of 255.
    w.SetColors3(rgb, 2);
    EXPECT_EQ(w.mColors, (std::vector<Color>{Color(255, 0, 0, 255), Color(0, 255, 0, 255)}));
    const int rgba[1][4] = {{1, 2, 3, 4}};
    w.SetColors4(rgba, 1);
    EXPECT_EQ(w.mColors, (std::vector<Color>{Color(1, 2, 3, 4)}));
}

TEST(WidgetTree, CountDigits)
{
    struct Case
    {
        int64_t number;
        int digits;
    };
    // The values sit on both sides of each step, such as 9 and 10 or 99 and 100. Zero still counts
    // as one digit, and the two negative inputs give 1 whatever their length, so the sign has to
    // be dropped before the digits of such a number are counted.
    const Case cases[] = {
        {0, 1},           {9, 1},
        {10, 2},          {99, 2},
        {100, 3},         {999999999, 9},
        {1000000000, 10}, // 10^10 does not fit 32 bits
        {INT_MAX, 10},    {2147483648LL, 10},
        {INT64_MAX, 19},  {-5, 1},
        {INT_MIN, 1},
    };
    LoggingWidget w("W", nullptr);
    for (const Case& k : cases)
    {
        EXPECT_EQ(w.CountDigits(k.number), k.digits) << k.number;
    }
}

// The strip is 100 x 12: ten cells 10 wide. Each digit is the whole strip
// drawn shifted left by its cell, clipped to one cell.
TEST(WidgetTree, DrawNumberDrawsOneCellPerDigit)
{
    struct Case
    {
        int number;
        int spacing;
        std::vector<int> digits;
    };
    // INT_MIN is the delicate row: its magnitude, 2147483648, is one more than an int can hold, so
    // the sign must be removed in a wider type for the last digit to come out as 8.
    const Case cases[] = {
        {0, 0, {0}},
        {7, 0, {7}},
        {305, 2, {3, 0, 5}},
        {-305, 2, {3, 0, 5}}, // the strip has no minus sign
        {2000000000, 0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {INT_MAX, 0, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {INT_MIN, 1, {2, 1, 4, 7, 4, 8, 3, 6, 4, 8}},
    };
    Tern::Image strip;
    strip.mWidth = 100;
    strip.mHeight = 12;
    LoggingWidget w("W", nullptr);
    for (const Case& k : cases)
    {
        Tern::RecordingImage screen(400, 100);
        Tern::Graphics g(&screen);
        g.Translate(5, 6);
        w.DrawNumber(&g, k.number, 20, 30, &strip, k.spacing);
        std::vector<std::string> expected;
        // The translation of 5,6 is added to the position 20,30, so the first digit lands at
        // 25,36.
        int x = 25;
        for (int digit : k.digits)
        {
            // The source rectangle starts at digit times 10, the cell width. For 305 with a
            // spacing of 2 the cells start at 30, 0 and 50, and they are placed at x 25, 37 and
            // 49.
            expected.push_back("Blit 100x12 " + std::to_string(x) + ",36 (" + std::to_string(digit * 10) +
                               ",0,10,12) FFFFFFFF 0");
            x += 10 + k.spacing;
        }
        EXPECT_EQ(screen.mCalls, expected) << k.number;
    }
}

TEST(WidgetTree, CentredLinesAndTheirRectangles)
{
    Tern::RecordingImage screen(400, 100);
    Tern::Graphics g(&screen);
    Tern::RecordingFont font(10); // ascent 12, height 16
    g.SetFont(&font);
    LoggingWidget w("W", nullptr, 0, 0, 101, 50);

    // Three characters of 10 make 30, and (101 - 30) / 2 rounds down to 35. The y passed in is the
    // baseline, so the top is 20 - 12 = 8.
    EXPECT_EQ(w.WriteCenteredLine(&g, 20, "abc"), Rect(35, 8, 30, 16));
    const Rect shadowed =
        w.WriteCenteredLineWithShadow(&g, 20, "abcd", Color(255, 255, 255), Color(0, 0, 0), -2, 3);
    // The rectangle is the union of text and shadow. The text covers 30,8 to 70,24 and the shadow,
    // shifted by -2,3, covers 28,11 to 68,27, so together they span 42 by 19 from 28,8.
    EXPECT_EQ(shadowed, Rect(28, 8, 42, 19));
    // One draw belongs to the first call and two to the shadowed one, so indices 1 and 2 are the
    // shadow and its text.
    ASSERT_EQ(font.mDraws.size(), 3u);
    EXPECT_EQ(font.mDraws[1].x, 28); // the shadow first
    EXPECT_EQ(font.mDraws[1].y, 23);
    EXPECT_EQ(font.mDraws[1].color, Color(0, 0, 0));
    EXPECT_EQ(font.mDraws[2].x, 30);
    EXPECT_EQ(font.mDraws[2].color, Color(255, 255, 255));

    // Colour codes are obeyed for the call whatever the Graphics says, and
    // the Graphics' own setting comes back.
    g.mWriteColoredString = false;
    // The colour code takes up no width: the result is 20 for "ab", where all ten characters would
    // have given 100.
    EXPECT_EQ(w.WriteText(&g, "^FF0000^ab", 0, 40, 100, Tern::Justify_Left, false, 0, -1), 20);
    EXPECT_FALSE(g.mWriteColoredString);

    Tern::Graphics empty(&screen); // no font: nothing drawn, nothing covered
    EXPECT_EQ(w.WriteCenteredLine(&empty, 20, "abc"), Rect());
}

} // namespace
