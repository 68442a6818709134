#pragma once
// The city map with a profile part way through: three cities finished
// (their whole panels), the fourth half done (its done buttons), the next
// level marked, chosen and glittering, a locked level hovered.

#include <cstdint>

#include "game/CityTable.h"
#include "tools/contentview/PageView.h"

class CityMapView : public PageView
{
public:
    static constexpr int CITY_COUNT = 10;

    using City = CityTable::City;
    using Button = CityTable::Button;

    void Start() override;
    void Refresh(float dt) override { mTime += dt; }
    void Draw(znLayer& layer) override;

    // False for a line that holds no city (blank, comment, indented, short).
    static bool ParseCity(const char* line, City& city);
    static Button ButtonOf(const City& city, int level) { return CityTable::ButtonOf(city, level); }

private:
    void ReadCities();
    void DrawPanels(znLayer& layer);
    void DrawMarkers(znLayer& layer);
    void DrawHighlights(znLayer& layer);
    void DrawTexts();
    static void DrawFrame(znLayer& layer, const City& city, const Button& button, float alpha,
                          uint32_t color);

    City mCities[CITY_COUNT] = {};
    int mCityCount = 0;
    float mTime = 0.0f;
};
