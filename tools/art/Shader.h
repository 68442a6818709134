#pragma once
// Where a painted shape takes its colour from, point by point. Colours are
// straight 0xAARRGGBB.

#include <cstdint>
#include <vector>

class Shader
{
public:
    virtual ~Shader() = default;
    virtual uint32_t ColorAt(double x, double y) const = 0;
};

class SolidShader : public Shader
{
public:
    explicit SolidShader(uint32_t color) : color(color) {}
    uint32_t ColorAt(double, double) const override { return color; }

private:
    uint32_t color;
};

struct GradientStop
{
    double at; // 0..1, rising from stop to stop
    uint32_t color;
};

// Colours between stops, each channel blended on its own.
class GradientRamp
{
public:
    explicit GradientRamp(std::vector<GradientStop> stops);
    uint32_t At(double t) const;

private:
    std::vector<GradientStop> stops;
};

// Along the line from one point to another.
class LinearShader : public Shader
{
public:
    LinearShader(double fromX, double fromY, double toX, double toY, std::vector<GradientStop> stops);
    uint32_t ColorAt(double x, double y) const override;

private:
    double fromX, fromY, dx, dy, lengthSquared;
    GradientRamp ramp;
};

// Out from a centre to a radius.
class RadialShader : public Shader
{
public:
    RadialShader(double centerX, double centerY, double radius, std::vector<GradientStop> stops);
    uint32_t ColorAt(double x, double y) const override;

private:
    double cx, cy, radius;
    GradientRamp ramp;
};

// Channel-wise blend of two colours, t 0..1.
uint32_t MixColors(uint32_t from, uint32_t to, double t);
