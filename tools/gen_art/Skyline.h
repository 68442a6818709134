#pragma once
// A row of city buildings standing on a ground line, laid out from a seed:
// the menu's daytime city and the ending's night city are two looks of it.

#include <cstdint>
#include <vector>

class PictureCanvas;

struct SkylineLook
{
    uint32_t bodies[4]; // building colours, picked per building
    uint32_t shade;     // what the bodies darken towards at the ground
    uint32_t ornament;  // domes, spires and masts
    uint32_t windowLit;
    uint32_t windowDark;
    int litPercent; // share of windows lit
};

// The bright daytime city of the menu and the help page.
extern const SkylineLook kSunnyCity;

class Skyline
{
public:
    // Buildings side by side without gaps from left to right (exclusive),
    // their roofs between `highest` and `lowest` rows, standing on `ground`.
    Skyline(uint32_t seed, int left, int right, int ground, int highest, int lowest);

    void Draw(PictureCanvas& canvas, const SkylineLook& look) const;

private:
    enum Roof
    {
        FLAT,
        STEPPED,
        SPIRE,
        DOME,
        MAST
    };

    struct Building
    {
        int left;
        int width;
        int top;
        Roof roof;
        uint32_t hash;
    };

    void DrawRoof(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const;
    void DrawBody(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const;
    void DrawWindows(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const;

    int ground;
    std::vector<Building> buildings;
};
