#pragma once
// The rules cities.dat keeps for the map: ten cities whose panels and
// markers lie on the screen apart from each other, the map's text and its
// buttons, and whose finished panels lie below the screen in the map picture
// laid out like the panels.

#include <string>
#include <vector>

#include "tools/content_check/CityLayout.h"

class FaultLog;

class CitiesCheck
{
public:
    static constexpr int SCREEN_WIDTH = 800;
    static constexpr int SCREEN_HEIGHT = 600;
    // The map picture: the screen above, the finished panels below it.
    static constexpr int MAP_HEIGHT = 900;
    static constexpr int CITY_COUNT = 10;
    // Room for the highlight frame a chosen level draws around its button.
    static constexpr int PANEL_GAP = 16;
    // The map's two text lines at (158, 470) and (158, 490) and any width.
    static constexpr int TEXT_TOP = 470;
    static constexpr int TEXT_BOTTOM = 505;

    CitiesCheck(const std::string& name, const std::string& text, FaultLog& faults);

    void Run(const std::vector<Box>& buttons);

    void CheckLines();
    void CheckPanels();
    void CheckFinished();
    // The map's buttons as they lie on the screen.
    void CheckButtons(const std::vector<Box>& buttons);

    const std::vector<City>& Cities() const { return mLayout.mCities; }

private:
    void CheckPanel(size_t i);
    void CheckFinishedPanel(size_t i);

    std::string mName;
    std::string mText;
    CityLayout mLayout;
    FaultLog& mFaults;
};
