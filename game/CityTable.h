#pragma once
// The cities of the adventure's map as cities.dat lists them, one line of
// seven numbers each: the marker, the panel on the screen, the finished
// panel's place in the map picture and whether the panel stands upright.
// Empty lines, comments ('#') and lines that start with white space are
// passed over; a line with fewer numbers keeps 0 for the missing ones.

#include <cstdint>

class CityTable
{
public:
    static constexpr int CITIES = 10;
    static constexpr int LEVELS = 10;
    static constexpr const char* FILE_NAME = "data\\cities.dat";
    // Characters of a line that are read; the rest of a longer line is not.
    static constexpr int LINE_LIMIT = 255;
    // Numbers are held within this either way, so places plus sizes cannot
    // overflow.
    static constexpr int NUMBER_LIMIT = 100000;

    struct City
    {
        int markerX;
        int markerY;
        int panelX;
        int panelY;
        int sourceX;
        int sourceY;
        int portrait;
    };
    struct Button
    {
        int x;
        int y;
        int width;
        int height;

        // The edges count as inside.
        bool Contains(int px, int py) const
        {
            return px >= x && px <= x + width && py >= y && py <= y + height;
        }
    };

    // Empties the table, then reads the file through gFile; false when it
    // cannot be opened.
    bool Read(const char* fileName = FILE_NAME);
    // One line without its line end; a city when the line is one and there
    // is room.
    void ReadLine(const char* line);
    void Clear() { mCount = 0; }

    int GetCount() const { return mCount; }
    // city below GetCount().
    const City& GetCity(int city) const { return mCities[city]; }

    static int PanelWidth(const City& city) { return city.portrait != 0 ? 104 : 139; }
    static int PanelHeight(const City& city) { return city.portrait != 0 ? 139 : 104; }
    // Levels in five rows of two.
    static Button ButtonOf(const City& city, int level);

private:
    City mCities[CITIES] = {};
    int mCount = 0;
};
