#pragma once
// cities.dat: one line of seven whole numbers per city of the map, its
// marker, its panel on the screen, the finished panel's place in the map
// picture and whether the panel stands upright.

#include <string>
#include <vector>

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
    // The marker cells are 42 x 38 at most; the next city's pulses up to 1.3.
    static constexpr int MARKER_HALF_WIDTH = 28;
    static constexpr int MARKER_HALF_HEIGHT = 25;

    int markerX, markerY, panelX, panelY, sourceX, sourceY, portrait;
    // Its line in the file.
    int line;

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

class CityLayout
{
public:
    // Every line of the text as a city; the numbers of the lines that are
    // not seven whole numbers go to malformed.
    explicit CityLayout(const std::string& text);

    std::vector<City> mCities;
    std::vector<int> mMalformed;
};
