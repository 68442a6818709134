#pragma once
// Regions a picture is painted in, tested at sub-pixel points so their edges
// come out anti-aliased. Coordinates are pixels; a pixel's centre is at
// (x + 0.5, y + 0.5).

#include <vector>

struct ArtPoint
{
    double x;
    double y;
};

// A box that holds the shape, so painting visits only its pixels.
struct ArtBounds
{
    int left;
    int top;
    int right;  // exclusive
    int bottom; // exclusive
};

class Shape
{
public:
    virtual ~Shape() = default;
    virtual bool Contains(double x, double y) const = 0;
    virtual ArtBounds Bounds() const = 0;
};

class EllipseShape : public Shape
{
public:
    EllipseShape(double centerX, double centerY, double radiusX, double radiusY);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    double cx, cy, rx, ry;
};

// The ring between two circles of one centre.
class RingShape : public Shape
{
public:
    RingShape(double centerX, double centerY, double inner, double outer);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    double cx, cy, inner, outer;
};

// |dx| / rx + |dy| / ry <= 1.
class DiamondShape : public Shape
{
public:
    DiamondShape(double centerX, double centerY, double radiusX, double radiusY);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    double cx, cy, rx, ry;
};

class RoundRectShape : public Shape
{
public:
    RoundRectShape(double x, double y, double width, double height, double radius);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    double left, top, right, bottom, radius;
};

// Any simple polygon, filled by the even-odd rule.
class PolygonShape : public Shape
{
public:
    explicit PolygonShape(std::vector<ArtPoint> points);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    std::vector<ArtPoint> points;
};

// A thick segment with round ends.
class LineShape : public Shape
{
public:
    LineShape(ArtPoint from, ArtPoint to, double width);
    bool Contains(double x, double y) const override;
    ArtBounds Bounds() const override;

private:
    ArtPoint from, to;
    double halfWidth;
};

// A star of the given number of points.
PolygonShape MakeStar(double centerX, double centerY, double outer, double inner, int points, double turn);
