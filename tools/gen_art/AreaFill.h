#pragma once
// Large soft areas filled pixel by pixel: cheaper than supersampled shapes
// over a whole screen, and their edges are soft anyway.

#include <cstdint>

class GradientRamp;
class PictureCanvas;

class AreaFill
{
public:
    // Opaque rows from the ramp: its start at the top, its end at the bottom.
    static void VerticalRamp(PictureCanvas& canvas, int x, int y, int width, int height,
                             const GradientRamp& ramp);
    // The colour blended over what is there, full at the centre and fading
    // smoothly to nothing at the radius.
    static void Glow(PictureCanvas& canvas, int centerX, int centerY, int radius, uint32_t color);
    // The colour blended over the rows, its alpha rising from 0 at the top to
    // the colour's own at the bottom.
    static void Haze(PictureCanvas& canvas, int top, int bottom, uint32_t color);
};
