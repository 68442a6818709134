/*
 * Runs the content checker's rules over the authored cities.dat and expects an empty fault list;
 * comparing whole lists makes a failure print the faults. The last test also loads the map screen
 * through the engine, to hold the panels against its real buttons.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "tests/content/ContentDataFolder.h"
#include "tools/content_check/CitiesCheck.h"
#include "tools/content_check/FaultLog.h"

namespace
{

class CitiesTest : public ::testing::Test
{
protected:
    CitiesTest() : mCheck("cities.dat", ContentDataFolder::Read("cities.dat"), mFaults) {}

    // Must stay declared before mCheck: members are built in this order, and mCheck's constructor
    // is given the log.
    FaultLog mFaults{nullptr};
    CitiesCheck mCheck;
};

TEST_F(CitiesTest, TheMapHasALineOfSevenNumbersForEachOfTheTenCities)
{
    mCheck.CheckLines();
    EXPECT_EQ(mFaults.Faults(), std::vector<std::string>());
}

TEST_F(CitiesTest, EveryPanelAndMarkerIsOnTheScreenApartFromTheOthersAndTheText)
{
    mCheck.CheckPanels();
    EXPECT_EQ(mFaults.Faults(), std::vector<std::string>());
}

// The map is drawn with each finished panel in the column of its panel, rows
// kept in the screen's order.
TEST_F(CitiesTest, TheFinishedPanelsLieBelowTheScreenLaidOutLikeThePanels)
{
    mCheck.CheckFinished();
    EXPECT_EQ(mFaults.Faults(), std::vector<std::string>());
}

TEST_F(CitiesTest, ThePanelsKeepOffTheMapButtons)
{
    // Makes the relative "data" paths below resolve, so it has to come first.
    ContentDataFolder data;
    if (!std::filesystem::exists("data/itf/map.itf"))
    {
        GTEST_SKIP() << "no map screen yet";
    }
    ASSERT_TRUE(gInterface.LoadItf("data\\itf\\map.itf", nullptr));
    // A button's height: its cell of the block sheet.
    constexpr int BUTTON_HEIGHT = 38;
    std::vector<Box> buttons;
    for (const znButton& button : gInterface.mButtons)
    {
        if (!button.mHidden)
        {
            buttons.push_back({button.mX, button.mY, button.mWidth, BUTTON_HEIGHT});
        }
    }
    // gInterface is global; the boxes are copied out before it is emptied for later tests.
    gInterface.Clear();
    EXPECT_EQ(buttons.size(), 3u);
    mCheck.CheckButtons(buttons);
    EXPECT_EQ(mFaults.Faults(), std::vector<std::string>());
}

} // namespace
