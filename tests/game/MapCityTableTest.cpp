// cities.dat read into the map's cities, and the level buttons laid on their
// panels.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/CityTable.h"
#include "tests/support/TempDir.h"

namespace
{

std::vector<int> Numbers(const CityTable::City& city)
{
    return {city.markerX, city.markerY, city.panelX, city.panelY, city.sourceX, city.sourceY, city.portrait};
}

TEST(MapCityTableTest, SkipsCommentsIndentedAndEmptyLinesKeepsTenAndZeroFillsShortLines)
{
    TempDir dir;
    std::string text = "# marker, panel, finished panel, upright\n"
                       "\n"
                       "  9 9 9 9 9 9 9\n"
                       "\t8 8 8 8 8 8 8\r\n"
                       "77 210 30 41 30 605 1\r\n"
                       "233 210 169\n";
    for (int city = 2; city < 11; city++)
    {
        text += std::to_string(city) + " 1 2 3 4 5 0\n";
    }
    WriteWholeFile(dir.File("cities.dat"), text);

    CityTable table;
    ASSERT_TRUE(table.Read(dir.File("cities.dat").c_str()));
    ASSERT_EQ(table.GetCount(), CityTable::CITIES);
    EXPECT_EQ(Numbers(table.GetCity(0)), (std::vector<int>{77, 210, 30, 41, 30, 605, 1}));
    EXPECT_EQ(Numbers(table.GetCity(1)), (std::vector<int>{233, 210, 169, 0, 0, 0, 0}));
    EXPECT_EQ(table.GetCity(9).markerX, 9);

    // Read again, the table starts over; a missing file leaves it empty.
    ASSERT_TRUE(table.Read(dir.File("cities.dat").c_str()));
    EXPECT_EQ(table.GetCount(), CityTable::CITIES);
    EXPECT_FALSE(table.Read(dir.File("none.dat").c_str()));
    EXPECT_EQ(table.GetCount(), 0);
}

// The tail of an overlong line is not a city of its own; numbers are held
// where sums of places and sizes stay whole.
TEST(MapCityTableTest, AnOverlongLineIsOneCityAndHugeNumbersAreHeld)
{
    TempDir dir;
    // The tail starts just where a read of a line's limit stops.
    const std::string head = "1 2 3 4 5 6 1";
    const std::string longLine =
        head + std::string(CityTable::LINE_LIMIT + 1 - head.size(), ' ') + "7 7 7 7 7 7 7\n";
    WriteWholeFile(dir.File("cities.dat"), longLine + "99999999999 -99999999999 x 4\n");

    CityTable table;
    ASSERT_TRUE(table.Read(dir.File("cities.dat").c_str()));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(Numbers(table.GetCity(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(Numbers(table.GetCity(1)),
              (std::vector<int>{CityTable::NUMBER_LIMIT, -CityTable::NUMBER_LIMIT, 0, 0, 0, 0, 0}));
}

TEST(MapCityTableTest, ButtonsLieInFiveRowsOfTwoOnTheirPanel)
{
    const CityTable::City portrait = {0, 0, 100, 200, 0, 0, 1};
    const CityTable::City landscape = {0, 0, 300, 400, 0, 0, 0};
    const struct
    {
        const CityTable::City* city;
        int level;
        int x, y, width, height;
    } cases[] = {
        {&portrait, 0, 100, 200, 53, 28},  {&portrait, 3, 152, 227, 53, 28},
        {&portrait, 9, 152, 311, 53, 28},  {&landscape, 5, 369, 441, 70, 21},
        {&landscape, 8, 300, 483, 70, 21},
    };
    for (const auto& c : cases)
    {
        const CityTable::Button button = CityTable::ButtonOf(*c.city, c.level);
        SCOPED_TRACE(testing::Message() << "portrait " << c.city->portrait << " level " << c.level);
        EXPECT_EQ(button.x, c.x);
        EXPECT_EQ(button.y, c.y);
        EXPECT_EQ(button.width, c.width);
        EXPECT_EQ(button.height, c.height);
    }
}

} // namespace
