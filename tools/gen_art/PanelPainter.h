#pragma once
// Rounded panels with a soft drop shadow, a rim and a glossy top, painted the
// same way on every screen.

#include <cstdint>

#include "tools/gen_art/PlayPalette.h"

class PictureCanvas;
class Shader;

struct PanelStyle
{
    uint32_t top;
    uint32_t bottom;
    uint32_t rim;
    int rimWidth;
    int shadowBlur; // 0: no shadow
};

// The calm plate a screen leaves for the lines of text the game prints on it.
constexpr PanelStyle kTextPlate = {0xF0FFF8EA, 0xF0F6E2BC, PlayPalette::kDeepGold, 2, 8};

class PanelPainter
{
public:
    static void Panel(PictureCanvas& canvas, double x, double y, double width, double height, double radius,
                      const PanelStyle& style);
    // A blurred rounded rectangle, darkest inside and fading out over `blur`
    // pixels past its edge.
    static void Shadow(PictureCanvas& canvas, double x, double y, double width, double height, double radius,
                       double blur, int alpha);
    // A rounded rectangle with edges smoothed from its distance field: one
    // test a pixel, where a painted shape takes sixteen.
    static void RoundRect(PictureCanvas& canvas, double x, double y, double width, double height,
                          double radius, const Shader& shader);
    static void RoundRect(PictureCanvas& canvas, double x, double y, double width, double height,
                          double radius, uint32_t color);
    // Signed distance from a rounded rectangle's edge, negative inside.
    static double RoundRectDistance(double px, double py, double x, double y, double width, double height,
                                    double radius);
};
