#include "tools/gen_art/BoardPattern.h"

#include <algorithm>
#include <cmath>

#include "tools/art/Shader.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

// Diamonds a quarter of the period across, so four fit each repeat.
constexpr int kQuilt = BoardPattern::kPeriod / 4;
constexpr int kNoiseCell = 32;

int Wrap(int value, int period)
{
    return ((value % period) + period) % period;
}

// 0 on a seam of the quilt, 1 in the middle of a diamond.
double FromSeam(int along)
{
    const double u = Wrap(along, kQuilt) + 0.5;
    return std::min(u, kQuilt - u) / (kQuilt / 2.0);
}

} // namespace

BoardPattern::BoardPattern() {}

double BoardPattern::Grain(int x, int y) const
{
    static const ValueNoise noise(0x5EA7B0A2u, kPeriod / kNoiseCell);
    return noise.Fractal(double(Wrap(x, kPeriod)) / kNoiseCell, double(Wrap(y, kPeriod)) / kNoiseCell, 3);
}

uint32_t BoardPattern::At(int x, int y) const
{
    const double a = FromSeam(x + y);
    const double b = FromSeam(x - y);
    const double pillow = std::sqrt(std::min(a, b));
    // Light from the upper left: each diamond's upper-left faces are brighter.
    const double slope = (Wrap(x + y, kQuilt) < kQuilt / 2 ? 0.06 : -0.04);
    const double shade = std::clamp(0.25 + 0.45 * pillow + slope + 0.35 * (Grain(x, y) - 0.5), 0.0, 1.0);
    uint32_t color = MixColors(PlayPalette::kDeepTeal, PlayPalette::kTeal, shade);
    const double stitch = std::min(a, b);
    if (stitch < 0.05)
    {
        color = MixColors(color, 0xFF9FE3DA, 0.35 * (1.0 - stitch / 0.05));
    }
    return color;
}
