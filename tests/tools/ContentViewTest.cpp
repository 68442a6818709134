// The content viewer's own logic: the page table the screenshot script
// walks, the board sample that must show every kind and special, and the
// city map's button layout and line filter.

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tools/contentview/BoardView.h"
#include "tools/contentview/CityMapView.h"
#include "tools/contentview/PageTable.h"

// Checks three static helpers without drawing anything: PageTable by name and index, BoardView by
// cell, CityMapView by city and level. The page tests treat the index as the link between calls,
// since what Find returns is what At, Next, Previous and Title take. The board and city tests
// compare returned values with fixed ranges and hand-worked positions.
TEST(ContentViewPages, NamesAreUniqueAndFoundWithoutCase)
{
    std::set<std::string> names;
    for (int i = 0; i < PageTable::Count(); i++)
    {
        const std::string name = PageTable::At(i).name;
        // insert reports false for a name already in the set, so a duplicate fails here, and again
        // below if Find returns the first match's index.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(PageTable::Find(name), i);
    }
    EXPECT_EQ(PageTable::Find("BOARD"), PageTable::Find("board"));
    EXPECT_EQ(PageTable::Find("nosuchpage"), -1);
    EXPECT_EQ(PageTable::Find(""), -1);
}

TEST(ContentViewPages, StepsWrapBothWays)
{
    const int last = PageTable::Count() - 1;
    EXPECT_EQ(PageTable::Next(last), 0);
    EXPECT_EQ(PageTable::Previous(0), last);
    // Index 3 must exist for this round trip, so the table needs at least four pages.
    EXPECT_EQ(PageTable::Next(PageTable::Previous(3)), 3);
    EXPECT_EQ(PageTable::Title(PageTable::Find("board")), "contentview - board");
}

TEST(ContentViewPages, DialogPagesNameTheirDialogAndScreen)
{
    for (int i = 0; i < PageTable::Count(); i++)
    {
        const PageInfo& page = PageTable::At(i);
        if (page.kind == PageKind::Dialog)
        {
            EXPECT_NE(page.dlg, nullptr) << page.name;
            EXPECT_NE(page.itf, nullptr) << page.name;
        }
    }
}

// Rows 0-12 of the lattice: the sample board shows kinds 0-7 and types 8-14.
TEST(ContentViewBoard, ShowsEveryKindAndSpecialType)
{
    std::set<int> kinds;
    std::set<int> types;
    std::set<int> sparkles;
    for (int row = 0; row < BoardView::ROWS; row++)
    {
        // Only cells whose row and column are both even or both odd belong to the lattice, so odd
        // rows start at column 1.
        for (int column = row % 2; column < BoardView::COLUMNS; column += 2)
        {
            const BlockLook look = BoardView::LookAt(row, column);
            kinds.insert(look.kind);
            types.insert(look.type);
            sparkles.insert(look.sparkleFrame);
        }
    }
    for (int kind = 0; kind <= 7; kind++)
    {
        EXPECT_TRUE(kinds.count(kind)) << "kind " << kind;
    }
    for (int type = 8; type <= 14; type++)
    {
        EXPECT_TRUE(types.count(type)) << "type " << type;
    }
    // Sparkle frames 0-5 must also all turn up somewhere in the sample.
    for (int frame = 0; frame < 6; frame++)
    {
        EXPECT_TRUE(sparkles.count(frame)) << "sparkle " << frame;
    }
}

TEST(ContentViewCityMap, ButtonsFollowThePanelsOrientation)
{
    struct Case
    {
        int portrait;
        int level;
        int x, y, width, height;
    };
    // Levels run two to a row, and y is scaled before dividing, so row steps are uneven. Portrait
    // level 5 is row 2, right side: x = 100 + 52, y = 200 + 2 * 139 / 5 = 255. Landscape level 7
    // is row 3: y = 200 + 3 * 104 / 5 = 262.
    const Case cases[] = {
        {1, 0, 100, 200, 53, 28}, {1, 3, 152, 227, 53, 28}, {1, 5, 152, 255, 53, 28},
        {1, 6, 100, 283, 53, 28}, {1, 9, 152, 311, 53, 28}, {0, 0, 100, 200, 70, 21},
        {0, 3, 169, 220, 70, 21}, {0, 4, 100, 241, 70, 21}, {0, 7, 169, 262, 70, 21},
        {0, 9, 169, 283, 70, 21},
    };
    for (const Case& c : cases)
    {
        // The third and fourth values are the panel's top left, which the expected positions start
        // from.
        const CityMapView::City city{0, 0, 100, 200, 0, 0, c.portrait};
        const CityMapView::Button button = CityMapView::ButtonOf(city, c.level);
        EXPECT_EQ(button.x, c.x) << c.portrait << " " << c.level;
        EXPECT_EQ(button.y, c.y) << c.portrait << " " << c.level;
        EXPECT_EQ(button.width, c.width);
        EXPECT_EQ(button.height, c.height);
    }
}

TEST(ContentViewCityMap, SkipsLinesThatHoldNoCity)
{
    CityMapView::City city{};
    EXPECT_TRUE(CityMapView::ParseCity("77 210 30 41 30 605 1", city));
    EXPECT_EQ(city.sourceY, 605);
    EXPECT_EQ(city.portrait, 1);
    // The third line is the accepted one with a blank in front, so the leading blank alone must
    // cause its refusal; the last has too few numbers.
    for (const char* line : {"", "# a comment", " 77 210 30 41 30 605 1", "77 210 30"})
    {
        EXPECT_FALSE(CityMapView::ParseCity(line, city)) << '"' << line << '"';
    }
}
