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
    {"mainmenu.itf", BUTTON, "adventure", "BADV"}, {"mainmenu.itf", BUTTON, "quickgame", "BQCK"},
    {"mainmenu.itf", BUTTON, "unending", "BUNE"},  {"mainmenu.itf", BUTTON, "awrd", "BAWD"},
    {"mainmenu.itf", BUTTON, "chus", "BUSR"},      {"mainmenu.itf", BUTTON, "endsequence", "BFIN"},
    {"mainmenu.itf", BUTTON, "options", "BOPT"},   {"mainmenu.itf", BUTTON, "quit", "BQIT"},
    {"game.itf", BUTTON, "tuto", "BHLP"},          {"game.itf", BUTTON, "menu", "BMEN"},
    {"tutorial.itf", BUTTON, "bftt", "BACK"},      {"awards.itf", BUTTON, "gomm", "MMNU"},
    {"map.itf", BUTTON, "play", "BPLY"},           {"map.itf", BUTTON, "help", "BHLP"},
    {"map.itf", BUTTON, "gomm", "MMNU"},           {"end.itf", BUTTON, "gomm", "MMNU"},
    {"end.itf", BUTTON, "quit", "BQIT"},
};

struct Rect
{
    int x;
    int y;
    int width;
    int height;
};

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

    static void LoadInterface(const InterfaceFile& itf)
    {
        gInterface.Clear();
        const std::string path = std::string("data\\itf\\") + itf.name;
        ASSERT_TRUE(gInterface.LoadItf(path.c_str(), nullptr)) << itf.name;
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
        ASSERT_NE(itf, nullptr) << named.file;
        LoadInterface(*itf);
        const znButton* const button = gInterface.FindButton(named.name);
        ASSERT_NE(button, nullptr) << named.file << ": " << named.name;
        EXPECT_STREQ(button->mText, gResource.GetText(znIdFromText(named.label))) << named.name;
    }
}

TEST_F(ScreensTest, EveryButtonSendsACodeItsOwnersHandle)
{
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
