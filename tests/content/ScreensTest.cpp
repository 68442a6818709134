/*
 * Loads the dialogs and interfaces listed in GameTables and checks their layout, names, labels and
 * button codes. A dialog goes into a local znScreen, an interface into the global gInterface, so
 * its buttons are read before the next one is loaded. ScreenCheck gathers its findings in a
 * FaultLog, which is compared with an empty list at the end of a test, so that one run can report
 * faults from several files.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "engine/interface/znScreen.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"
#include "tests/content/ScreensFixture.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/GameTables.h"
#include "tools/content_check/ScreenCheck.h"
#include "tools/content_check/ScreenLayout.h"

namespace
{

using namespace GameTables;

// What the game draws on or over a dialog: controls stay off it, it lies on
// the dialog, and the lines wrapped into the dialog end above it. The place
// is on the screen, or from the dialog's top middle, or from its centre.
enum Anchor
{
    // The values index ANCHOR_FRACTIONS in Place, so the two must keep the same order.
    ON_SCREEN,
    DIALOG_TOP_MIDDLE,
    DIALOG_CENTRE
};

// For the dialog anchors, place holds an offset, and a negative x or y reaches left of or above
// the anchor. A wrappedLinesAbove of 0 means that no wrapped text is checked for the area.
struct DrawnArea
{
    const char* file;
    const char* what;
    Anchor anchor;
    Rect place;
    int wrappedLinesAbove;
};

const DrawnArea DRAWN_AREAS[] = {
    {"eol.dlg", "the tally", DIALOG_TOP_MIDDLE, {-110, 130, 230, 85}, 0},
    {"hiscores.dlg", "the tables", ON_SCREEN, {50, 180, 700, 250}, 0},
    {"hiscores.dlg", "the score line", ON_SCREEN, {150, 495, 500, 25}, 0},
    {"award.dlg", "the icon", ON_SCREEN, {340, 290, 120, 90}, 5},
    {"tutorial.dlg", "the block", DIALOG_CENTRE, {-36, 36, 72, 72}, 2},
    {"tutorial_big.dlg", "the block", DIALOG_CENTRE, {-36, -2, 72, 72}, 5},
};

constexpr int WRAPPED_LINE_HEIGHT = 20;

std::string FirstWordOf(const std::string& line)
{
    // Without a blank, find gives npos and substr returns the whole line, so a key standing alone
    // is still found.
    return line.substr(0, line.find(' '));
}

class ScreensTest : public ScreensFixture
{
protected:
    // The skin's sizes as the game gives them; the pictures are not needed.
    void SetUp() override
    {
        // The base comes first: it links the data folder and loads the texts. TearDown goes the
        // other way round and ends the interface while the texts are still loaded.
        ScreensFixture::SetUp();
        ScreenLayout::ApplySkin(nullptr);
    }

    void TearDown() override
    {
        gInterface.Term();
        ScreensFixture::TearDown();
    }

    static void LoadDialog(znScreen& screen, const ScreenFile& dialog)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with the screen
        // as it is.
        ASSERT_TRUE(ScreenLayout::LoadDialog(screen, dialog)) << dialog.name;
    }

    static void LoadInterface(const InterfaceFile& itf)
    {
        ASSERT_TRUE(ScreenLayout::LoadInterface(itf)) << itf.name;
    }

    static const ScreenFile& DialogNamed(const std::string& name)
    {
        // The qualifier is needed: plain DialogNamed would call this function again without end.
        // An unknown name fails the test, and the first dialog is returned so that the reference
        // has something to refer to.
        const ScreenFile* const dialog = GameTables::DialogNamed(name);
        EXPECT_NE(dialog, nullptr) << name << " is no dialog";
        return dialog != nullptr ? *dialog : DIALOGS[0];
    }

    static Rect Place(const DrawnArea& area, const znScreen& screen)
    {
        static const int ANCHOR_FRACTIONS[][2] = {{0, 0}, {1, 0}, {1, 1}};
        if (area.anchor == ON_SCREEN)
        {
            return area.place;
        }
        // Each pair counts halves of the dialog's width and height. For a dialog at 200, 100 that
        // is 400 by 300, the tally at -110, 130 from the top middle lands at 200 + 200 - 110 = 290
        // and 100 + 0 + 130 = 230.
        const int* const half = ANCHOR_FRACTIONS[area.anchor];
        return {screen.mX + half[0] * screen.mWidth / 2 + area.place.x,
                screen.mY + half[1] * screen.mHeight / 2 + area.place.y, area.place.width, area.place.height};
    }
};

} // namespace

TEST_F(ScreensTest, FilesUseLineFeedsAndOnlyTheLinesTheGameReads)
{
    struct Kind
    {
        const char* extension;
        std::set<std::string> keys;
    };
    const Kind kinds[] = {{".dlg", {"s", "f", "bt", "c", "e", "t", "tb"}}, {".itf", {"bg", "bt"}}};
    std::vector<std::string> files;
    for (const ScreenFile& dialog : DIALOGS)
    {
        files.push_back(dialog.name);
    }
    for (const InterfaceFile& itf : INTERFACES)
    {
        files.push_back(itf.name);
    }
    for (const std::string& file : files)
    {
        const std::string text = ContentFile("itf/" + file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find('\r'), std::string::npos) << file;
        const Kind& kind = file.find(".dlg") != std::string::npos ? kinds[0] : kinds[1];
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            // A blank line has an empty first word, which is in neither set, so it fails like an
            // unknown key.
            EXPECT_EQ(kind.keys.count(FirstWordOf(line)), 1u) << file << ": " << line;
        }
    }
}

TEST_F(ScreensTest, DialogsLieOnTheScreenWithTheirControlsApartInsideThem)
{
    const Rect screenArea = {0, 0, gScreenWidth, gScreenHeight};
    FaultLog faults(nullptr);
    for (const ScreenFile& dialog : DIALOGS)
    {
        znScreen screen;
        LoadDialog(screen, dialog);
        const Rect area = {screen.mX, screen.mY, screen.mWidth, screen.mHeight};
        EXPECT_GT(screen.mFadeIn, 0.0f) << dialog.name;
        EXPECT_GT(screen.mFadeOut, 0.0f) << dialog.name;
        EXPECT_TRUE(area.IsInside(screenArea)) << dialog.name << " at " << area.Describe();
        ScreenCheck(faults).CheckPlaces(ScreenLayout::ControlsOf(screen), area,
                                        DataText(ScreenPath(dialog.name)));
        for (int i = 0; i < screen.mTextCount; ++i)
        {
            const znTextLine& line = screen.mTexts[i];
            // Text positions count from the dialog's corner, so they are held against its size and
            // not its place on the screen. Only the position is checked, not how far the text
            // runs.
            EXPECT_TRUE(line.mX > 0 && line.mX < area.width && line.mY > 0 && line.mY < area.height)
                << dialog.name << ": '" << line.mText << "'";
        }
    }
    EXPECT_EQ(faults.Faults(), std::vector<std::string>());
}

TEST_F(ScreensTest, InterfacesShowTheirBackgroundAndLabelledButtonsApartOnTheScreen)
{
    const Rect screenArea = {0, 0, gScreenWidth, gScreenHeight};
    FaultLog faults(nullptr);
    for (const InterfaceFile& itf : INTERFACES)
    {
        LoadInterface(itf);
        const std::string text = ContentFile(std::string("itf/") + itf.name);
        // rfind from position 0 can match only at the start, so the background must be the very
        // first line.
        EXPECT_EQ(text.rfind(std::string("bg ") + itf.background + "\n", 0), 0u) << itf.name;
        const std::vector<Control> buttons = ScreenLayout::VisibleGlobalButtons();
        EXPECT_FALSE(buttons.empty()) << itf.name;
        ScreenCheck(faults).CheckPlaces(buttons, screenArea, DataText(ScreenPath(itf.name)));
        for (const Control& button : buttons)
        {
            EXPECT_GT(strlen(gInterface.FindButton(button.name.c_str())->mText), 0u)
                << itf.name << ": " << button.name << " has no label";
        }
    }
    EXPECT_EQ(faults.Faults(), std::vector<std::string>());
}

TEST_F(ScreensTest, EveryControlTheGameLooksForIsThereByName)
{
    FaultLog faults(nullptr);
    ScreenCheck check(faults);
    for (const NamedControl& named : NAMED_CONTROLS)
    {
        check.CheckNamedControl(named);
    }
    EXPECT_EQ(faults.Faults(), std::vector<std::string>());
    znScreen profile;
    LoadDialog(profile, DialogNamed("profile.dlg"));
    EXPECT_EQ(profile.FindEditField("name")->mMaxLength, 16);
}

TEST_F(ScreensTest, EveryButtonAndBoxSendsACodeItsOwnersHandle)
{
    FaultLog faults(nullptr);
    ScreenCheck check(faults);
    for (const ScreenFile& dialog : DIALOGS)
    {
        znScreen screen;
        LoadDialog(screen, dialog);
        check.CheckCodes(ScreenLayout::ControlsOf(screen), dialog.owner, dialog.passesTo,
                         DataText(ScreenPath(dialog.name)));
    }
    for (const InterfaceFile& itf : INTERFACES)
    {
        LoadInterface(itf);
        check.CheckCodes(ScreenLayout::VisibleGlobalButtons(), itf.owner, itf.passesTo,
                         DataText(ScreenPath(itf.name)));
    }
    EXPECT_EQ(faults.Faults(), std::vector<std::string>());
}

TEST_F(ScreensTest, WhatTheGameDrawsOnADialogLiesOnItOffTheControlsAndBelowTheWrappedLines)
{
    // Division leaves whole rows: an offset of 50 gives row 2. With that row, a dialog at y 100
    // and 5 wrapped lines, the text ends at 100 + 20 * 7 = 240, and the drawn area must start
    // there or lower.
    const int firstWrappedLine = gInterface.FrameStyle(0).mTopTextOffset / WRAPPED_LINE_HEIGHT;
    for (const DrawnArea& drawn : DRAWN_AREAS)
    {
        znScreen screen;
        LoadDialog(screen, DialogNamed(drawn.file));
        const Rect area = {screen.mX, screen.mY, screen.mWidth, screen.mHeight};
        const Rect place = Place(drawn, screen);
        // This holds for ON_SCREEN areas too: their place is fixed, so moving the dialog can leave
        // them outside it.
        EXPECT_TRUE(place.IsInside(area)) << drawn.file << ": " << drawn.what << " at " << place.Describe();
        for (const Control& control : ScreenLayout::ControlsOf(screen))
        {
            EXPECT_FALSE(control.place.Overlaps(place))
                << drawn.file << ": " << control.name << " on " << drawn.what;
        }
        if (drawn.wrappedLinesAbove > 0)
        {
            const int wrappedBottom =
                screen.mY + WRAPPED_LINE_HEIGHT * (firstWrappedLine + drawn.wrappedLinesAbove);
            EXPECT_LE(wrappedBottom, place.y) << drawn.file << ": the wrapped lines run into " << drawn.what;
        }
    }
}

TEST_F(ScreensTest, ThePlayerNamesStandOnTheRowsOfTheirButtons)
{
    znScreen screen;
    LoadDialog(screen, DialogNamed("chuser.dlg"));
    // mTexts is indexed by slot below, so the test stops here if there are fewer lines than slots.
    ASSERT_GE(screen.mTextCount, 3);
    for (int slot = 1; slot <= 3; ++slot)
    {
        const znTextLine& label = screen.mTexts[slot - 1];
        const znButton* const select = screen.FindButton(("select" + std::to_string(slot)).c_str());
        ASSERT_NE(select, nullptr);
        EXPECT_LT(screen.mX + label.mX, select->mX) << slot;
        // Labels are placed relative to the dialog and buttons on the screen, hence the added
        // corner. The label's y must fall within the button's height: from 200 to 229 for a button
        // at 200 that is 30 high.
        EXPECT_GE(screen.mY + label.mY, select->mY) << slot;
        EXPECT_LT(screen.mY + label.mY, select->mY + select->mHeight) << slot;
    }
}
