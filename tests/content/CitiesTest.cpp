#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "tests/content/ContentDataFolder.h"

namespace
{

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
// The map image: the screen above, the finished panels below it.
constexpr int MAP_HEIGHT = 900;
constexpr int CITY_COUNT = 10;
// Room for the highlight frame a chosen level draws around its button.
constexpr int PANEL_GAP = 16;
// The marker cells are 42 x 38 at most; the next city's pulses up to 1.3.
constexpr int MARKER_HALF_WIDTH = 28;
constexpr int MARKER_HALF_HEIGHT = 25;
// The map's two text lines at (158, 470) and (158, 490) and any width.
constexpr int TEXT_TOP = 470;
constexpr int TEXT_BOTTOM = 505;
// A button's height: its cell of the block sheet.
constexpr int BUTTON_HEIGHT = 38;

struct Box
{
    int x, y, width, height;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool IsInside(int w, int h) const { return x >= 0 && y >= 0 && Right() <= w && Bottom() <= h; }
    // True when the boxes come closer than the gap.
    bool Meets(const Box& o, int gap) const
    {
        return x < o.Right() + gap && o.x < Right() + gap && y < o.Bottom() + gap && o.y < Bottom() + gap;
    }
};

struct City
{
    int markerX, markerY, panelX, panelY, sourceX, sourceY, portrait;

    int Width() const { return portrait != 0 ? 104 : 139; }
    int Height() const { return portrait != 0 ? 139 : 104; }
    Box Panel() const { return {panelX, panelY, Width(), Height()}; }
    Box Finished() const { return {sourceX, sourceY, Width(), Height()}; }
    // Markers are drawn about (x + 5, y).
    Box Marker() const
    {
        return {markerX + 5 - MARKER_HALF_WIDTH, markerY - MARKER_HALF_HEIGHT, 2 * MARKER_HALF_WIDTH,
                2 * MARKER_HALF_HEIGHT};
    }
};

const Box TEXT = {0, TEXT_TOP, SCREEN_WIDTH, TEXT_BOTTOM - TEXT_TOP};

// Every line of the file as a city; a line that is not seven whole numbers
// fails the test.
std::vector<City> ReadCities()
{
    std::vector<City> cities;
    std::istringstream file(ContentDataFolder::Read("cities.dat"));
    std::string line;
    while (std::getline(file, line))
    {
        City c{};
        int used = 0;
        const int read = sscanf(line.c_str(), "%d %d %d %d %d %d %d%n", &c.markerX, &c.markerY, &c.panelX,
                                &c.panelY, &c.sourceX, &c.sourceY, &c.portrait, &used);
        EXPECT_TRUE(read == 7 && used == int(line.size())) << "not seven numbers: " << line;
        cities.push_back(c);
    }
    return cities;
}

class CitiesTest : public ::testing::Test
{
protected:
    const std::vector<City> mCities = ReadCities();
};

TEST_F(CitiesTest, TheMapHasALineOfSevenNumbersForEachOfTheTenCities)
{
    EXPECT_EQ(mCities.size(), size_t(CITY_COUNT));
    EXPECT_EQ(ContentDataFolder::Read("cities.dat").back(), '\n');
}

TEST_F(CitiesTest, EveryPanelAndMarkerIsOnTheScreenApartFromTheOthersAndTheText)
{
    for (size_t i = 0; i < mCities.size(); ++i)
    {
        SCOPED_TRACE("city " + std::to_string(i));
        const City& city = mCities[i];
        EXPECT_TRUE(city.Panel().IsInside(SCREEN_WIDTH, SCREEN_HEIGHT));
        EXPECT_TRUE(city.Marker().IsInside(SCREEN_WIDTH, SCREEN_HEIGHT));
        EXPECT_FALSE(city.Panel().Meets(TEXT, 0));
        EXPECT_FALSE(city.Marker().Meets(TEXT, 0));
        for (size_t j = 0; j < mCities.size(); ++j)
        {
            EXPECT_FALSE(city.Marker().Meets(mCities[j].Panel(), 0)) << "marker on the panel of city " << j;
            EXPECT_FALSE(j != i && city.Marker().Meets(mCities[j].Marker(), 0)) << "marker on marker " << j;
            EXPECT_FALSE(j != i && city.Panel().Meets(mCities[j].Panel(), PANEL_GAP))
                << "panel at panel " << j;
        }
    }
}

// The map is drawn with each finished panel in the column of its panel, rows
// kept in the screen's order.
TEST_F(CitiesTest, TheFinishedPanelsLieBelowTheScreenLaidOutLikeThePanels)
{
    for (size_t i = 0; i < mCities.size(); ++i)
    {
        SCOPED_TRACE("city " + std::to_string(i));
        const City& city = mCities[i];
        EXPECT_TRUE(city.Finished().IsInside(SCREEN_WIDTH, MAP_HEIGHT));
        EXPECT_GE(city.sourceY, SCREEN_HEIGHT);
        EXPECT_EQ(city.sourceX, city.panelX);
        for (size_t j = 0; j < mCities.size(); ++j)
        {
            const City& other = mCities[j];
            EXPECT_FALSE(j != i && city.Finished().Meets(other.Finished(), 0)) << "on finished panel " << j;
            if (city.Panel().Bottom() <= other.panelY)
            {
                EXPECT_LE(city.Finished().Bottom(), other.sourceY) << "rows swapped with city " << j;
            }
        }
    }
}

TEST_F(CitiesTest, ThePanelsKeepOffTheMapButtons)
{
    ContentDataFolder data;
    if (!std::filesystem::exists("data/itf/map.itf"))
    {
        GTEST_SKIP() << "no map screen yet";
    }
    ASSERT_TRUE(gInterface.LoadItf("data\\itf\\map.itf", nullptr));
    int buttons = 0;
    for (const znButton& button : gInterface.mButtons)
    {
        if (button.mHidden)
        {
            continue;
        }
        ++buttons;
        const Box area = {button.mX, button.mY, button.mWidth, BUTTON_HEIGHT};
        for (size_t i = 0; i < mCities.size(); ++i)
        {
            EXPECT_FALSE(area.Meets(mCities[i].Panel(), 0)) << button.mName << " on the panel of city " << i;
            EXPECT_FALSE(area.Meets(mCities[i].Marker(), 0))
                << button.mName << " on the marker of city " << i;
        }
    }
    gInterface.Clear();
    EXPECT_EQ(buttons, 3);
}

} // namespace
