#pragma once
// The land the cities lie in: an island of meadows and hills in a sunny sea,
// painted pixel by pixel from seeded noise.

#include <cstdint>

class PictureCanvas;

class MapLand
{
public:
    MapLand();
    void Paint(PictureCanvas& canvas, int width, int height) const;

private:
    // Above 0 on land, below in the sea; the shore runs along 0.
    double Height(int x, int y, int width, int height) const;
    static uint32_t ColorFor(double level, double grain);
};
