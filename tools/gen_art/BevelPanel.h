#pragma once
// Rounded panels painted pixel by pixel from their distance to the edge, so
// every stretch of straight edge is the same all along: the game cuts them
// into thirds and stretches the middle ones, and the cuts never show.

#include <cstdint>

class PictureCanvas;

struct PanelLook
{
    double radius;      // corner rounding
    double outline;     // dark outer line width
    double band;        // bevelled border band width inside the outline
    uint32_t bandLight; // border colour where the light falls (top left)
    uint32_t bandDark;  // border colour in the shade (bottom right)
    uint32_t innerLine; // thin line between the band and the inside
    uint32_t inside;    // the flat inside
    double shadow;      // drop shadow offset below and right, 0 for none
    double trim;        // a faint line of the band colour this far inside the band, 0 for none
};

class BevelPanel
{
public:
    // The panel filling the canvas but for the shadow's margin.
    static void Paint(PictureCanvas& canvas, const PanelLook& look);
    // Signed distance from the rounded rectangle's edge, positive inside;
    // (normalX, normalY) is the outward direction of the nearest edge.
    static double EdgeDistance(double x, double y, double left, double top, double right, double bottom,
                               double radius, double* normalX, double* normalY);
};
