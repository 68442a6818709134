/*
 * Answers whether a point lies in a shape and which pixel box holds it. A painter asks Bounds once
 * to limit its loops, then calls Contains for many points within each pixel, so Contains avoids
 * square roots. The two must agree: a part of the shape outside its bounds would never be painted.
 * Points on the edge count as inside for the curved shapes.
 */
#include "tools/art/Shape.h"

#include <algorithm>
#include <cmath>

namespace
{

// Rounds outwards and adds a pixel of margin, so rounding cannot cut an edge. A span from 2.3 to
// 5.6 becomes 1 to 7, the right end exclusive.
ArtBounds Around(double left, double top, double right, double bottom)
{
    return {int(std::floor(left)) - 1, int(std::floor(top)) - 1, int(std::ceil(right)) + 1,
            int(std::ceil(bottom)) + 1};
}

} // namespace

EllipseShape::EllipseShape(double centerX, double centerY, double radiusX, double radiusY)
    : cx(centerX), cy(centerY), rx(radiusX), ry(radiusY)
{
}

// Scales the point so the ellipse becomes a unit circle; both radii must be nonzero.
bool EllipseShape::Contains(double x, double y) const
{
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

ArtBounds EllipseShape::Bounds() const
{
    return Around(cx - rx, cy - ry, cx + rx, cy + ry);
}

RingShape::RingShape(double centerX, double centerY, double innerRadius, double outerRadius)
    : cx(centerX), cy(centerY), inner(innerRadius), outer(outerRadius)
{
}

bool RingShape::Contains(double x, double y) const
{
    const double squared = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return squared <= outer * outer && squared >= inner * inner;
}

ArtBounds RingShape::Bounds() const
{
    return Around(cx - outer, cy - outer, cx + outer, cy + outer);
}

DiamondShape::DiamondShape(double centerX, double centerY, double radiusX, double radiusY)
    : cx(centerX), cy(centerY), rx(radiusX), ry(radiusY)
{
}

bool DiamondShape::Contains(double x, double y) const
{
    return std::fabs(x - cx) / rx + std::fabs(y - cy) / ry <= 1.0;
}

ArtBounds DiamondShape::Bounds() const
{
    return Around(cx - rx, cy - ry, cx + rx, cy + ry);
}

RoundRectShape::RoundRectShape(double x, double y, double width, double height, double cornerRadius)
    : left(x), top(y), right(x + width), bottom(y + height), radius(cornerRadius)
{
}

bool RoundRectShape::Contains(double x, double y) const
{
    if (x < left || x > right || y < top || y > bottom)
    {
        return false;
    }
    // Measures from the nearest point of the rectangle shrunk by the radius. In a 10 x 10 box with
    // radius 3, (1, 1) is nearest to (3, 3) and its squared distance 8 is within 9, while (0.5,
    // 0.5) gives 12.5 and is cut off. The radius must not exceed half of either side, or clamp's
    // limits would cross.
    const double nearestX = std::clamp(x, left + radius, right - radius);
    const double nearestY = std::clamp(y, top + radius, bottom - radius);
    const double dx = x - nearestX;
    const double dy = y - nearestY;
    return dx * dx + dy * dy <= radius * radius;
}

ArtBounds RoundRectShape::Bounds() const
{
    return Around(left, top, right, bottom);
}

PolygonShape::PolygonShape(std::vector<ArtPoint> corners) : points(std::move(corners)) {}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. In a
// square from 0 to 4, the point (1, 2) crosses only the edge at x = 4.
bool PolygonShape::Contains(double x, double y) const
{
    bool inside = false;
    const size_t count = points.size();
    // j trails i and starts at the last corner, which closes the polygon. With no corners the loop
    // never runs.
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        const ArtPoint& a = points[i];
        const ArtPoint& b = points[j];
        // The one-sided y comparison counts a corner shared by two edges once, and skips
        // horizontal edges before the division by their zero height.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside;
}

ArtBounds PolygonShape::Bounds() const
{
    // The empty box makes painting loops do nothing, and points[0] below needs a corner.
    if (points.empty())
    {
        return {0, 0, 0, 0};
    }
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const ArtPoint& point : points)
    {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return Around(left, top, right, bottom);
}

LineShape::LineShape(ArtPoint start, ArtPoint end, double width)
    : from(start), to(end), halfWidth(width / 2.0)
{
}

bool LineShape::Contains(double x, double y) const
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // This is the squared length, which the projection below divides by.
    const double length = dx * dx + dy * dy;
    // Clamping t to the segment is what rounds the ends. From (0, 0) to (10, 0) with width 4, the
    // point (11, 1) is measured from (10, 0): 2 is within 4. A segment of no length becomes a
    // disc.
    const double t =
        length > 0.0 ? std::clamp(((x - from.x) * dx + (y - from.y) * dy) / length, 0.0, 1.0) : 0.0;
    const double px = from.x + t * dx - x;
    const double py = from.y + t * dy - y;
    return px * px + py * py <= halfWidth * halfWidth;
}

ArtBounds LineShape::Bounds() const
{
    return Around(std::min(from.x, to.x) - halfWidth, std::min(from.y, to.y) - halfWidth,
                  std::max(from.x, to.x) + halfWidth, std::max(from.y, to.y) + halfWidth);
}

PolygonShape MakeStar(double centerX, double centerY, double outer, double inner, int points, double turn)
{
    std::vector<ArtPoint> corners;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < points * 2; ++i)
    {
        const double radius = i % 2 == 0 ? outer : inner;
        // Corners alternate outer and inner, pi / points apart, 36 degrees for five points. Since
        // y grows downwards, the quarter turn back puts the first tip at the top; turn is in
        // radians.
        const double angle = turn + pi * i / points - pi / 2.0;
        corners.push_back({centerX + radius * std::cos(angle), centerY + radius * std::sin(angle)});
    }
    return PolygonShape(std::move(corners));
}
