#pragma once
// Colour and ramp helpers the block sheet's painters share: shading a colour
// towards white or black, fading it, and the soft steps its per-pixel
// painting uses for edges that stay smooth.

#include <cstdint>

class BrikTone
{
public:
    // t 0..1 towards white, alpha kept.
    static uint32_t Lighten(uint32_t color, double t);
    // t 0..1 towards black, alpha kept.
    static uint32_t Darken(uint32_t color, double t);
    // Positive t lightens, negative darkens.
    static uint32_t Shade(uint32_t color, double t);
    // The colour with its alpha multiplied by `share` (0..1); fully clear is 0.
    static uint32_t Fade(uint32_t color, double share);
    // 0 below edge0, 1 above edge1, a smooth ramp between.
    static double SmoothStep(double edge0, double edge1, double x);
    // A fully saturated, fully opaque colour of the hue (0..1 round the wheel).
    static uint32_t Hue(double hue);
};
