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

namespace
{

// Whoever takes a screen's codes; a code nobody handles goes round between
// the main menu and the game for ever.
enum Owner
{
    NOBODY,
    MAIN_MENU,
    GAME,
    PLAY_SCREEN,
    CITY_MAP,
    TUTORIAL_TIPS,
    OPTIONS_DIALOG
};

struct OwnerCodes
{
    Owner owner;
    const char* codes;
};

const OwnerCodes HANDLED_CODES[] = {
    {MAIN_MENU, "adventure quickgame unending yesneverplayed noneverplayed trav chus changeuser endsequence "
                "createprofileok select1 select2 select3 delete1 delete2 delete3 yesdpc nodpc"},
    {GAME, "goga gomm goma awrd quit options resu"},
    {PLAY_SCREEN,
     "eolcont yeseolqg noeolqg gameover agai hssubmit bftt bfaw tuto higo hisc hsclose menu atgm "
     "quityes quitno awardok cancelconnect okconnect"},
    {CITY_MAP, "play help"},
    {TUTORIAL_TIPS, "closetut"},
    {OPTIONS_DIALOG,
     "fs 3d yesra nora oknr okua music sfx okoptions canceloptions optionscheck cancelconnect hint "
     "okconnect"},
};

// How a dialog is opened: its owners in the order they pass codes on, and
// where it is centred (-1 = the screen's centre).
struct ScreenFile
{
    const char* name;
    Owner owner;
    Owner passesTo;
    int centreX;
    int centreY;
};

const ScreenFile DIALOGS[] = {
    {"chuser.dlg", MAIN_MENU, GAME, -1, -1},
    {"profile.dlg", MAIN_MENU, GAME, -1, -1},
    {"eol.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"pause.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"hiscores.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"award.dlg", PLAY_SCREEN, GAME, -1, -1},
    {"tutorial.dlg", TUTORIAL_TIPS, NOBODY, 128, 128},
    {"tutorial_big.dlg", TUTORIAL_TIPS, NOBODY, -1, -1},
    {"options.dlg", OPTIONS_DIALOG, NOBODY, -1, -1},
};

// How an interface file is opened: its owners in the order they pass codes
// on, and the picture it shows behind.
struct InterfaceFile
{
    const char* name;
    Owner owner;
    Owner passesTo;
    const char* background;
};

const InterfaceFile INTERFACES[] = {
    {"mainmenu.itf", MAIN_MENU, GAME, "MENU"},   {"game.itf", PLAY_SCREEN, GAME, "GAME"},
    {"tutorial.itf", PLAY_SCREEN, GAME, "TUTO"}, {"awards.itf", GAME, NOBODY, "AWRD"},
    {"map.itf", CITY_MAP, GAME, "MAPS"},         {"end.itf", GAME, NOBODY, "ENDS"},
};

enum ControlKind
{
    BUTTON,
    CHECK_BOX,
    EDIT_FIELD
};

// The controls the game finds by name; an interface file's buttons with the
// text id of their label.
struct NamedControl
{
    const char* file;
    ControlKind kind;
    const char* name;
    const char* label;
};

const NamedControl NAMED_CONTROLS[] = {
    {"mainmenu.itf", BUTTON, "adventure", "BADV"},
    {"mainmenu.itf", BUTTON, "quickgame", "BQCK"},
    {"mainmenu.itf", BUTTON, "unending", "BUNE"},
    {"mainmenu.itf", BUTTON, "awrd", "BAWD"},
    {"mainmenu.itf", BUTTON, "chus", "BUSR"},
    {"mainmenu.itf", BUTTON, "endsequence", "BFIN"},
    {"mainmenu.itf", BUTTON, "options", "BOPT"},
    {"mainmenu.itf", BUTTON, "quit", "BQIT"},
    {"game.itf", BUTTON, "tuto", "BHLP"},
    {"game.itf", BUTTON, "menu", "BMEN"},
    {"tutorial.itf", BUTTON, "bftt", "BACK"},
    {"awards.itf", BUTTON, "gomm", "MMNU"},
    {"map.itf", BUTTON, "play", "BPLY"},
    {"map.itf", BUTTON, "help", "BHLP"},
    {"map.itf", BUTTON, "gomm", "MMNU"},
    {"end.itf", BUTTON, "gomm", "MMNU"},
    {"end.itf", BUTTON, "quit", "BQIT"},
    {"chuser.dlg", BUTTON, "select1", nullptr},
    {"chuser.dlg", BUTTON, "select2", nullptr},
    {"chuser.dlg", BUTTON, "select3", nullptr},
    {"chuser.dlg", BUTTON, "delete1", nullptr},
    {"chuser.dlg", BUTTON, "delete2", nullptr},
    {"chuser.dlg", BUTTON, "delete3", nullptr},
    {"chuser.dlg", BUTTON, "resu", nullptr},
    {"profile.dlg", EDIT_FIELD, "name", nullptr},
    {"profile.dlg", BUTTON, "createprofileok", nullptr},
    {"eol.dlg", BUTTON, "eolcont", nullptr},
    {"pause.dlg", BUTTON, "options", nullptr},
    {"pause.dlg", BUTTON, "resu", nullptr},
    {"pause.dlg", BUTTON, "atgm", nullptr},
    {"pause.dlg", BUTTON, "agai", nullptr},
    {"hiscores.dlg", BUTTON, "hssubmit", nullptr},
    {"hiscores.dlg", BUTTON, "hsclose", nullptr},
    {"award.dlg", BUTTON, "awardok", nullptr},
    {"tutorial_big.dlg", BUTTON, "closetut", nullptr},
    {"options.dlg", CHECK_BOX, "fs", nullptr},
    {"options.dlg", CHECK_BOX, "3d", nullptr},
    {"options.dlg", CHECK_BOX, "sfx", nullptr},
    {"options.dlg", CHECK_BOX, "music", nullptr},
    {"options.dlg", CHECK_BOX, "hint", nullptr},
    {"options.dlg", BUTTON, "okoptions", nullptr},
    {"options.dlg", BUTTON, "canceloptions", nullptr},
    {"options.dlg", BUTTON, "optionscheck", nullptr},
};

// Buttons the game widens after loading.
struct WidenedButton
{
    const char* file;
    const char* name;
    int width;
};

const WidenedButton WIDENED_BUTTONS[] = {
    {"pause.dlg", "options", 200}, {"pause.dlg", "resu", 200},        {"pause.dlg", "atgm", 200},
    {"pause.dlg", "agai", 200},    {"hiscores.dlg", "hssubmit", 350},
};

struct Rect
{
    int x;
    int y;
    int width;
    int height;
};

// What the game draws on or over a dialog: controls stay off it, it lies on
// the dialog, and the lines wrapped into the dialog end above it. The place
// is on the screen, or from the dialog's top middle, or from its centre.
enum Anchor
{
    ON_SCREEN,
    DIALOG_TOP_MIDDLE,
    DIALOG_CENTRE
};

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

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

bool Handles(Owner owner, const std::string& code)
{
    for (const OwnerCodes& handled : HANDLED_CODES)
    {
        std::istringstream codes(handled.codes);
        std::string one;
        while (handled.owner == owner && codes >> one)
        {
            if (one == code)
            {
                return true;
            }
        }
    }
    return false;
}

std::string FirstWordOf(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

struct Control
{
    std::string name;
    Rect place;
};

// The screen's buttons, check boxes and edit fields where the player sees them.
std::vector<Control> ControlsOf(const znScreen& screen)
{
    std::vector<Control> controls;
    for (int i = 0; i < screen.mButtonCount; ++i)
    {
        const znButton& b = screen.mButtons[i];
        controls.push_back({b.mName, {b.mX, b.mY, b.mWidth, b.mHeight}});
    }
    const znControlStyle& box = gInterface.CheckBoxStyle();
    for (int i = 0; i < screen.mCheckBoxCount; ++i)
    {
        const znCheckBox& c = screen.mCheckBoxes[i];
        controls.push_back({c.mName, {c.mX, c.mY, box.mWidth, box.mHeight}});
    }
    const int editHeight = gInterface.EditStyle().mHeight;
    for (int i = 0; i < screen.mEditFieldCount; ++i)
    {
        const znEditField& e = screen.mEditFields[i];
        controls.push_back({e.mName, {e.mX - e.mWidth / 2, e.mY, e.mWidth, editHeight}});
    }
    return controls;
}

std::vector<Control> VisibleGlobalButtons()
{
    std::vector<Control> controls;
    for (const znButton& b : gInterface.mButtons)
    {
        if (!b.mHidden)
        {
            controls.push_back({b.mName, {b.mX, b.mY, b.mWidth, b.mHeight}});
        }
    }
    return controls;
}

void ExpectApart(const std::string& file, const std::vector<Control>& controls)
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            EXPECT_FALSE(Overlap(controls[i].place, controls[j].place))
                << file << ": " << controls[i].name << " and " << controls[j].name;
        }
    }
}

class ScreensTest : public ScreensFixture
{
protected:
    // The skin's sizes as the game gives them; the pictures are not needed.
    void SetUp() override
    {
        ScreensFixture::SetUp();
        gInterface.AddFrameStyle(nullptr, 320, 158, 188, 208, 100, 75, 55);
        gInterface.AddFrameStyle(nullptr, 176, 190, 32, 40, 30, 10, -1);
        gInterface.AddFrameStyle(nullptr, 424, 31, 88, 80, 40, 20, -1);
        gInterface.AddButtonStyle(nullptr, 106, 454, 34, 38, 141, 454, 254, 454);
        gInterface.AddEditStyle(nullptr, 176, 454, 30, 38, 211, 454, 10, 38);
        gInterface.AddCheckBoxStyle(nullptr, 176, 454, 30, 38, 221, 454);
    }

    void TearDown() override
    {
        gInterface.Term();
        ScreensFixture::TearDown();
    }

    // Loaded as the game loads it, its buttons widened as the game widens them.
    static void LoadDialog(znScreen& screen, const ScreenFile& dialog)
    {
        const std::string path = std::string("data\\itf\\") + dialog.name;
        ASSERT_TRUE(screen.Load(path.c_str(), nullptr, 0, dialog.centreX, dialog.centreY, 0)) << dialog.name;
        for (const WidenedButton& widened : WIDENED_BUTTONS)
        {
            znButton* const button =
                widened.file == std::string(dialog.name) ? screen.FindButton(widened.name) : nullptr;
            if (button != nullptr)
            {
                button->mWidth = widened.width;
            }
        }
    }

    static void LoadInterface(const InterfaceFile& itf)
    {
        gInterface.Clear();
        const std::string path = std::string("data\\itf\\") + itf.name;
        ASSERT_TRUE(gInterface.LoadItf(path.c_str(), nullptr)) << itf.name;
    }

    static const ScreenFile& DialogNamed(const std::string& name)
    {
        for (const ScreenFile& dialog : DIALOGS)
        {
            if (name == dialog.name)
            {
                return dialog;
            }
        }
        ADD_FAILURE() << name << " is no dialog";
        return DIALOGS[0];
    }

    static const InterfaceFile* InterfaceNamed(const std::string& name)
    {
        for (const InterfaceFile& itf : INTERFACES)
        {
            if (name == itf.name)
            {
                return &itf;
            }
        }
        return nullptr;
    }

    static Rect Place(const DrawnArea& area, const znScreen& screen)
    {
        static const int ANCHOR_FRACTIONS[][2] = {{0, 0}, {1, 0}, {1, 1}};
        if (area.anchor == ON_SCREEN)
        {
            return area.place;
        }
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
            EXPECT_EQ(kind.keys.count(FirstWordOf(line)), 1u) << file << ": " << line;
        }
    }
}

TEST_F(ScreensTest, DialogsLieOnTheScreenWithTheirControlsApartInsideThem)
{
    const Rect screenArea = {0, 0, gScreenWidth, gScreenHeight};
    for (const ScreenFile& dialog : DIALOGS)
    {
        znScreen screen;
        LoadDialog(screen, dialog);
        const Rect area = {screen.mX, screen.mY, screen.mWidth, screen.mHeight};
        EXPECT_GT(screen.mFadeIn, 0.0f) << dialog.name;
        EXPECT_GT(screen.mFadeOut, 0.0f) << dialog.name;
        EXPECT_TRUE(Inside(area, screenArea)) << dialog.name << " at " << Describe(area);
        const std::vector<Control> controls = ControlsOf(screen);
        for (const Control& control : controls)
        {
            EXPECT_TRUE(Inside(control.place, area))
                << dialog.name << ": " << control.name << " at " << Describe(control.place);
        }
        ExpectApart(dialog.name, controls);
        for (int i = 0; i < screen.mTextCount; ++i)
        {
            const znTextLine& line = screen.mTexts[i];
            EXPECT_TRUE(line.mX > 0 && line.mX < area.width && line.mY > 0 && line.mY < area.height)
                << dialog.name << ": '" << line.mText << "'";
        }
    }
}

TEST_F(ScreensTest, InterfacesShowTheirBackgroundAndLabelledButtonsApartOnTheScreen)
{
    const Rect screenArea = {0, 0, gScreenWidth, gScreenHeight};
    for (const InterfaceFile& itf : INTERFACES)
    {
        LoadInterface(itf);
        const std::string text = ContentFile(std::string("itf/") + itf.name);
        EXPECT_EQ(text.rfind(std::string("bg ") + itf.background + "\n", 0), 0u) << itf.name;
        const std::vector<Control> buttons = VisibleGlobalButtons();
        EXPECT_FALSE(buttons.empty()) << itf.name;
        for (const Control& button : buttons)
        {
            EXPECT_TRUE(Inside(button.place, screenArea))
                << itf.name << ": " << button.name << " at " << Describe(button.place);
            EXPECT_GT(strlen(gInterface.FindButton(button.name.c_str())->mText), 0u)
                << itf.name << ": " << button.name << " has no label";
        }
        ExpectApart(itf.name, buttons);
    }
}

TEST_F(ScreensTest, EveryControlTheGameLooksForIsThereByName)
{
    for (const NamedControl& named : NAMED_CONTROLS)
    {
        const InterfaceFile* const itf = InterfaceNamed(named.file);
        if (itf != nullptr)
        {
            LoadInterface(*itf);
            const znButton* const button = gInterface.FindButton(named.name);
            ASSERT_NE(button, nullptr) << named.file << ": " << named.name;
            EXPECT_STREQ(button->mText, gResource.GetText(znIdFromText(named.label))) << named.name;
            continue;
        }
        znScreen screen;
        LoadDialog(screen, DialogNamed(named.file));
        const znControl* const found[] = {screen.FindButton(named.name), screen.FindCheckBox(named.name),
                                          screen.FindEditField(named.name)};
        EXPECT_NE(found[named.kind], nullptr) << named.file << ": " << named.name;
    }
    znScreen profile;
    LoadDialog(profile, DialogNamed("profile.dlg"));
    EXPECT_EQ(profile.FindEditField("name")->mMaxLength, 16);
}

TEST_F(ScreensTest, EveryButtonAndBoxSendsACodeItsOwnersHandle)
{
    for (const ScreenFile& dialog : DIALOGS)
    {
        znScreen screen;
        LoadDialog(screen, dialog);
        for (const Control& control : ControlsOf(screen))
        {
            const bool isEdit = screen.FindEditField(control.name.c_str()) != nullptr;
            EXPECT_TRUE(isEdit || Handles(dialog.owner, control.name) ||
                        Handles(dialog.passesTo, control.name))
                << dialog.name << ": nobody handles " << control.name;
        }
    }
    for (const InterfaceFile& itf : INTERFACES)
    {
        LoadInterface(itf);
        for (const Control& button : VisibleGlobalButtons())
        {
            EXPECT_TRUE(Handles(itf.owner, button.name) || Handles(itf.passesTo, button.name))
                << itf.name << ": nobody handles " << button.name;
        }
    }
}

TEST_F(ScreensTest, WhatTheGameDrawsOnADialogLiesOnItOffTheControlsAndBelowTheWrappedLines)
{
    const int firstWrappedLine = gInterface.FrameStyle(0).mTopTextOffset / WRAPPED_LINE_HEIGHT;
    for (const DrawnArea& drawn : DRAWN_AREAS)
    {
        znScreen screen;
        LoadDialog(screen, DialogNamed(drawn.file));
        const Rect area = {screen.mX, screen.mY, screen.mWidth, screen.mHeight};
        const Rect place = Place(drawn, screen);
        EXPECT_TRUE(Inside(place, area)) << drawn.file << ": " << drawn.what << " at " << Describe(place);
        for (const Control& control : ControlsOf(screen))
        {
            EXPECT_FALSE(Overlap(control.place, place))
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
    ASSERT_GE(screen.mTextCount, 3);
    for (int slot = 1; slot <= 3; ++slot)
    {
        const znTextLine& label = screen.mTexts[slot - 1];
        const znButton* const select = screen.FindButton(("select" + std::to_string(slot)).c_str());
        ASSERT_NE(select, nullptr);
        EXPECT_LT(screen.mX + label.mX, select->mX) << slot;
        EXPECT_GE(screen.mY + label.mY, select->mY) << slot;
        EXPECT_LT(screen.mY + label.mY, select->mY + select->mHeight) << slot;
    }
}
