/*
 * Holds the parsed cities against fixed boxes on the screen and in the map picture, and sends each
 * broken rule to the FaultLog under the city's line. Run checks the lines first and goes on to
 * panels, finished panels and buttons only with the right number of cities. A failed rule does not
 * stop the ones after it, so one misplaced city can give several faults. A malformed line stays in
 * the list as an all-zero city and therefore breaks some of the place rules too.
 */
#include "tools/content_check/CitiesCheck.h"

#include "tools/content_check/FaultLog.h"

namespace
{

// Counts from 1, so index 0 is "city 1", which is also its line in the file.
std::string CityName(size_t i)
{
    return "city " + std::to_string(i + 1);
}

} // namespace

CitiesCheck::CitiesCheck(const std::string& name, const std::string& text, FaultLog& faults)
    : mName(name), mText(text), mLayout(text), mFaults(faults)
{
}

// The map reads ten cities; the places are checked once there are ten.
void CitiesCheck::Run(const std::vector<Box>& buttons)
{
    CheckLines();
    if (Cities().size() == size_t(CITY_COUNT))
    {
        CheckPanels();
        CheckFinished();
        CheckButtons(buttons);
    }
}

void CitiesCheck::CheckLines()
{
    mFaults.Expect(Cities().size() == size_t(CITY_COUNT), mName, 0,
                   std::to_string(Cities().size()) + " lines, one for each of the " +
                       std::to_string(CITY_COUNT) + " cities expected");
    // An empty text fails here too. A last line without its end is still parsed as a city, so the
    // count above does not notice it.
    mFaults.Expect(!mText.empty() && mText.back() == '\n', mName, int(Cities().size()),
                   "the last line has no end");
    for (const int line : mLayout.mMalformed)
    {
        mFaults.Add(mName, line, "not seven whole numbers");
    }
}

void CitiesCheck::CheckPanels()
{
    for (size_t i = 0; i < Cities().size(); ++i)
    {
        CheckPanel(i);
    }
}

void CitiesCheck::CheckPanel(size_t i)
{
    const Box text = {0, TEXT_TOP, SCREEN_WIDTH, TEXT_BOTTOM - TEXT_TOP};
    const City& city = Cities()[i];
    mFaults.Expect(city.Panel().IsInside(SCREEN_WIDTH, SCREEN_HEIGHT), mName, city.line,
                   "the panel leaves the screen");
    mFaults.Expect(city.Marker().IsInside(SCREEN_WIDTH, SCREEN_HEIGHT), mName, city.line,
                   "the marker leaves the screen");
    mFaults.Expect(!city.Panel().Meets(text, 0), mName, city.line, "the panel lies on the map's text");
    mFaults.Expect(!city.Marker().Meets(text, 0), mName, city.line, "the marker lies on the map's text");
    // Each pair is met from both sides, so two panels that are too close give a fault at either
    // city's line.
    for (size_t j = 0; j < Cities().size(); ++j)
    {
        const City& other = Cities()[j];
        // There is no j == i exception here, because a marker must not cover its own city's panel
        // either.
        mFaults.Expect(!city.Marker().Meets(other.Panel(), 0), mName, city.line,
                       "the marker lies on the panel of " + CityName(j));
        mFaults.Expect(j == i || !city.Marker().Meets(other.Marker(), 0), mName, city.line,
                       "the marker lies on the marker of " + CityName(j));
        // With a gap of 16, a 139 wide panel at x 0 needs its neighbour in the same row to start
        // at 155 or later; 154 is a fault.
        mFaults.Expect(j == i || !city.Panel().Meets(other.Panel(), PANEL_GAP), mName, city.line,
                       "the panel comes too close to the panel of " + CityName(j));
    }
}

void CitiesCheck::CheckFinished()
{
    for (size_t i = 0; i < Cities().size(); ++i)
    {
        CheckFinishedPanel(i);
    }
}

// The map is drawn with each finished panel in the column of its panel, rows
// kept in the screen's order.
void CitiesCheck::CheckFinishedPanel(size_t i)
{
    const City& city = Cities()[i];
    mFaults.Expect(city.Finished().IsInside(SCREEN_WIDTH, MAP_HEIGHT), mName, city.line,
                   "the finished panel leaves the map picture");
    // Together with the 900 high picture this leaves sourceY 600 to 761 for an upright panel, 139
    // high, and 600 to 796 for a flat one, 104 high.
    mFaults.Expect(city.sourceY >= SCREEN_HEIGHT, mName, city.line,
                   "the finished panel lies on the screen's part");
    mFaults.Expect(city.sourceX == city.panelX, mName, city.line,
                   "the finished panel leaves the column of its panel");
    for (size_t j = 0; j < Cities().size(); ++j)
    {
        const City& other = Cities()[j];
        mFaults.Expect(j == i || !city.Finished().Meets(other.Finished(), 0), mName, city.line,
                       "the finished panel lies on that of " + CityName(j));
        // Binds only pairs where this panel ends at or above the other's top. A flat panel at y
        // 100 ends at 204, so against one at y 220 its finished panel at 600, ending at 704, needs
        // the other's sourceY to be 704 or more.
        mFaults.Expect(city.Panel().Bottom() > other.panelY || city.Finished().Bottom() <= other.sourceY,
                       mName, city.line, "the finished panels swap rows with " + CityName(j));
    }
}

void CitiesCheck::CheckButtons(const std::vector<Box>& buttons)
{
    for (const Box& button : buttons)
    {
        for (size_t i = 0; i < Cities().size(); ++i)
        {
            const City& city = Cities()[i];
            mFaults.Expect(!button.Meets(city.Panel(), 0), mName, city.line,
                           "the panel lies on a map button");
            mFaults.Expect(!button.Meets(city.Marker(), 0), mName, city.line,
                           "the marker lies on a map button");
        }
    }
}
