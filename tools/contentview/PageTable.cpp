/*
 * Holds the fixed list of pages and answers questions about it by index or by name. The index is
 * also the mode id the application starts and ContentPage steps through, so the order of the rows
 * is the order of the pages. At, Next and Previous all go through Wrap, which makes the list a
 * ring, while Find searches by name and is the one that can fail.
 */
#include "tools/contentview/PageTable.h"

#include "framework/app/StringUtils.h"

namespace
{

const char* const kMainMenu = "data\\itf\\mainmenu.itf";
const char* const kGame = "data\\itf\\game.itf";

// The end screen's dark red, under its see-through sky.
const uint32_t kFireworkSky = 0xFF500A0A;
const uint32_t kPlainGround = 0xFF202028;

// The first row is the default start page. A row's name serves as the page parameter, the window
// title and, for dialogs, the key to DialogView's samples. Rows over the game screen all turn the
// moving backdrop on.
const PageInfo kPages[] = {
    {"mainmenu", PageKind::MenuScreen, kMainMenu, nullptr, -1, -1, 0, false},
    {"game", PageKind::Screen, kGame, nullptr, -1, -1, 0, true},
    {"tutorial", PageKind::TutorialScreen, "data\\itf\\tutorial.itf", nullptr, -1, -1, 0, false},
    {"awards", PageKind::Screen, "data\\itf\\awards.itf", nullptr, -1, -1, 0, false},
    {"map", PageKind::Screen, "data\\itf\\map.itf", nullptr, -1, -1, 0, false},
    {"end", PageKind::EndScreen, "data\\itf\\end.itf", nullptr, -1, -1, kFireworkSky, false},
    {"dlg_chuser", PageKind::Dialog, kMainMenu, "data\\itf\\chuser.dlg", -1, -1, 0, false},
    {"dlg_profile", PageKind::Dialog, kMainMenu, "data\\itf\\profile.dlg", -1, -1, 0, false},
    {"dlg_options", PageKind::Dialog, kMainMenu, "data\\itf\\options.dlg", -1, -1, 0, false},
    {"dlg_eol", PageKind::Dialog, kGame, "data\\itf\\eol.dlg", -1, -1, 0, true},
    {"dlg_pause", PageKind::Dialog, kGame, "data\\itf\\pause.dlg", -1, -1, 0, true},
    {"dlg_hiscores", PageKind::Dialog, kGame, "data\\itf\\hiscores.dlg", -1, -1, 0, true},
    {"dlg_award", PageKind::Dialog, kGame, "data\\itf\\award.dlg", -1, -1, 0, true},
    {"dlg_tutorial", PageKind::Dialog, kGame, "data\\itf\\tutorial.dlg", 128, 128, 0, true},
    {"dlg_tutorial_big", PageKind::Dialog, kGame, "data\\itf\\tutorial_big.dlg", -1, -1, 0, true},
    {"board", PageKind::Board, kGame, nullptr, -1, -1, 0, true},
    {"citymap", PageKind::CityMap, "data\\itf\\map.itf", nullptr, -1, -1, 0, false},
    {"awardpage", PageKind::AwardPage, "data\\itf\\awards.itf", nullptr, -1, -1, 0, false},
    {"fonts", PageKind::Fonts, nullptr, nullptr, -1, -1, kPlainGround, false},
    {"particles", PageKind::Particles, nullptr, nullptr, -1, -1, kPlainGround, false},
    {"contact", PageKind::ContactSheet, nullptr, nullptr, -1, -1, kPlainGround, false},
};

const int kPageCount = int(sizeof(kPages) / sizeof(kPages[0]));

int Wrap(int index)
{
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 21 pages, -1 becomes 20 and 21 becomes 0.
    return ((index % kPageCount) + kPageCount) % kPageCount;
}

} // namespace

int PageTable::Count()
{
    return kPageCount;
}

const PageInfo& PageTable::At(int index)
{
    // Takes any index, and the reference stays valid for the whole run, which lets DialogView keep
    // it.
    return kPages[Wrap(index)];
}

int PageTable::Find(const std::string& name)
{
    for (int i = 0; i < kPageCount; i++)
    {
        // Case is ignored but the whole name must match: "Fonts" finds "fonts", "font" finds
        // nothing and gives -1.
        if (Tern::StringToUpper(kPages[i].name) == Tern::StringToUpper(name))
        {
            return i;
        }
    }
    return -1;
}

int PageTable::Next(int index)
{
    // Past the last page this comes round to page 0.
    return Wrap(index + 1);
}

int PageTable::Previous(int index)
{
    return Wrap(index - 1);
}

std::string PageTable::Title(int index)
{
    return std::string("contentview - ") + At(index).name;
}
