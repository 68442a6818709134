/*
 * Draws and moves polygons held as lists of points; Turned and Mirrored return new lists, which
 * Stroke can draw as closed outlines.
 */
#include "tools/gen_art/BrikOutline.h"

#include <cmath>

#include "tools/art/PictureCanvas.h"

void BrikOutline::Stroke(PictureCanvas& canvas, const std::vector<ArtPoint>& points, double width,
                         uint32_t color)
{
    // One pass over the union of the edges, so corners are not blended twice.
    PictureCanvas stroke(canvas.Width(), canvas.Height(), 0);
    // The wrap back to the first point closes the outline. An empty list skips the loop, so the
    // modulo never sees zero.
    for (size_t i = 0; i < points.size(); ++i)
    {
        stroke.Paint(LineShape(points[i], points[(i + 1) % points.size()], width), 0xFFFFFFFF);
    }
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const int coverage = int(stroke.At(x, y) >> 24);
            if (coverage > 0)
            {
                // Blended once per pixel through the mask; edge by edge, a half clear colour would
                // reach 75% where two lines overlap.
                canvas.Blend(x, y, color, coverage);
            }
        }
    }
}

std::vector<ArtPoint> BrikOutline::Turned(const std::vector<ArtPoint>& points, double centerX, double centerY,
                                          double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    std::vector<ArtPoint> turned;
    for (const ArtPoint& p : points)
    {
        const double dx = p.x - centerX;
        const double dy = p.y - centerY;
        turned.push_back({centerX + dx * c - dy * s, centerY + dx * s + dy * c});
    }
    return turned;
}

std::vector<ArtPoint> BrikOutline::Mirrored(const std::vector<ArtPoint>& points, double axis)
{
    std::vector<ArtPoint> mirrored;
    for (const ArtPoint& p : points)
    {
        // An axis of 10 takes x = 7 to 13. The points keep their order, so the winding direction
        // flips.
        mirrored.push_back({2.0 * axis - p.x, p.y});
    }
    return mirrored;
}
