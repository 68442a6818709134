/*
 * Paints a badge from back to front: gold disc, blue disc, gem with its shadow and light, then the
 * sparkle. Sizes are fractions of the radius, so it keeps its proportions from a small icon to a
 * large picture.
 */
#include "tools/gen_art/Emblem.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"

void Emblem::Draw(PictureCanvas& canvas, double cx, double cy, double radius)
{
    canvas.Paint(EllipseShape(cx, cy, radius, radius),
                 LinearShader(cx, cy - radius, cx, cy + radius, {{0.0, 0xFFFFE48A}, {1.0, 0xFFD08A1C}}));
    // The outer 14 percent of the gold disc stays uncovered and forms the ring, about 6 pixels
    // wide at a radius of 44.
    const double inner = radius * 0.86;
    canvas.Paint(EllipseShape(cx, cy, inner, inner),
                 RadialShader(cx, cy - inner * 0.3, inner * 1.3, {{0.0, 0xFF5CA8F0}, {1.0, 0xFF1C3F8C}}));

    const double halfWidth = radius * 0.52;
    const double halfHeight = radius * 0.62;
    // The dark copy sits slightly lower, so it shows just below the gem's lower edges.
    canvas.Paint(DiamondShape(cx, cy + radius * 0.04, halfWidth, halfHeight), 0x60000820);
    canvas.Paint(
        DiamondShape(cx, cy, halfWidth, halfHeight),
        LinearShader(cx, cy - halfHeight, cx, cy + halfHeight, {{0.0, 0xFFFFC45A}, {1.0, 0xFFE8503A}}));
    // The upper facets catch the light.
    canvas.Paint(PolygonShape({{cx, cy - halfHeight},
                               {cx + halfWidth, cy},
                               {cx, cy - halfHeight * 0.15},
                               {cx - halfWidth, cy}}),
                 0x58FFFFFF);
    canvas.Paint(MakeStar(cx + radius * 0.22, cy - radius * 0.3, radius * 0.2, radius * 0.05, 4, 0),
                 0xFFFFFFFF);
}
