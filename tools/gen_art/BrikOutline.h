#pragma once
// Strokes along a polygon's edges: round-jointed outlines painted under a
// shape's fill, so the fill keeps its own anti-aliased edge on top.

#include <cstdint>
#include <vector>

#include "tools/art/Shape.h"

class PictureCanvas;

class BrikOutline
{
public:
    // Every edge of the closed polygon as a line `width` pixels wide.
    static void Stroke(PictureCanvas& canvas, const std::vector<ArtPoint>& points, double width,
                       uint32_t color);
    // The points turned by `angle` radians about (centerX, centerY).
    static std::vector<ArtPoint> Turned(const std::vector<ArtPoint>& points, double centerX, double centerY,
                                        double angle);
    // The points mirrored left to right about x = axis.
    static std::vector<ArtPoint> Mirrored(const std::vector<ArtPoint>& points, double axis);
};
