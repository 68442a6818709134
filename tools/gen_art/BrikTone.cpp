/*
 * Stateless arithmetic on colours packed with alpha in the top byte, then red, green and blue; the
 * three shading calls all end in MixColors.
 */
#include "tools/gen_art/BrikTone.h"

#include <algorithm>
#include <cmath>

#include "tools/art/Shader.h"

uint32_t BrikTone::Lighten(uint32_t color, double t)
{
    // The mix's own alpha is masked off and the original put back, so a half clear colour stays
    // half clear.
    return (MixColors(color, 0xFFFFFFFF, t) & 0x00FFFFFF) | (color & 0xFF000000);
}

uint32_t BrikTone::Darken(uint32_t color, double t)
{
    return (MixColors(color, 0xFF000000, t) & 0x00FFFFFF) | (color & 0xFF000000);
}

uint32_t BrikTone::Shade(uint32_t color, double t)
{
    return t >= 0.0 ? Lighten(color, t) : Darken(color, -t);
}

uint32_t BrikTone::Fade(uint32_t color, double share)
{
    const uint32_t alpha = uint32_t(std::lround(double(color >> 24) * std::clamp(share, 0.0, 1.0)));
    return alpha == 0 ? 0 : (alpha << 24) | (color & 0x00FFFFFF);
}

double BrikTone::SmoothStep(double edge0, double edge1, double x)
{
    // The edges must differ, as their gap is the divisor. A quarter of the way along gives 0.0625
    // * 2.5, about 0.16.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

uint32_t BrikTone::Hue(double hue)
{
    uint32_t out = 0xFF000000;
    // Red, green and blue each a triangle a third of the wheel apart.
    const double offsets[3] = {0.0, 2.0 / 3.0, 1.0 / 3.0};
    for (int channel = 0; channel < 3; ++channel)
    {
        double h = std::fmod(hue + offsets[channel], 1.0);
        // Hue 1/3 gives h = 1/3, 0 and 2/3, so the levels are 0, 1 and 0: green.
        const double level = std::clamp(std::fabs(h * 6.0 - 3.0) - 1.0, 0.0, 1.0);
        out |= uint32_t(std::lround(level * 255.0)) << (16 - 8 * channel);
    }
    return out;
}
