/*
 * Computes the colour at a point for gradient fills. The linear and radial shaders each reduce the
 * point to one number t, and the ramp turns t into a colour by mixing the two stops around it with
 * MixColors.
 */
#include "tools/art/Shader.h"

#include <algorithm>
#include <cmath>

uint32_t MixColors(uint32_t from, uint32_t to, double t)
{
    // Keeps each mixed channel within 0..255, so no byte spills into its neighbour.
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const double a = double((from >> shift) & 0xFF);
        const double b = double((to >> shift) & 0xFF);
        out |= uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

GradientRamp::GradientRamp(std::vector<GradientStop> rampStops) : stops(std::move(rampStops)) {}

uint32_t GradientRamp::At(double t) const
{
    if (stops.empty())
    {
        return 0;
    }
    if (t <= stops.front().at)
    {
        return stops.front().color;
    }
    // Finds the first stop at or past t, which relies on rising positions. With stops at 0, 0.5
    // and 1, t = 0.75 lies halfway between the last two. Two stops at one position make a hard
    // edge.
    for (size_t i = 1; i < stops.size(); ++i)
    {
        if (t <= stops[i].at)
        {
            const double span = stops[i].at - stops[i - 1].at;
            return MixColors(stops[i - 1].color, stops[i].color,
                             span > 0.0 ? (t - stops[i - 1].at) / span : 1.0);
        }
    }
    return stops.back().color;
}

// dx and dy must stay declared before lengthSquared, since members are initialised in declaration
// order.
LinearShader::LinearShader(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops)
    : fromX(x0), fromY(y0), dx(x1 - x0), dy(y1 - y0), lengthSquared(dx * dx + dy * dy), ramp(std::move(stops))
{
}

uint32_t LinearShader::ColorAt(double x, double y) const
{
    // Projects the point onto the line. From (0, 0) to (0, 10), the point (3, 5) gives 50 / 100 =
    // 0.5, whatever its x. A line of no length gives 0.
    const double t = lengthSquared > 0.0 ? ((x - fromX) * dx + (y - fromY) * dy) / lengthSquared : 0.0;
    return ramp.At(t);
}

RadialShader::RadialShader(double centerX, double centerY, double r, std::vector<GradientStop> stops)
    : cx(centerX), cy(centerY), radius(r), ramp(std::move(stops))
{
}

uint32_t RadialShader::ColorAt(double x, double y) const
{
    const double distance = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return ramp.At(radius > 0.0 ? distance / radius : 1.0);
}
