/*
 * Works out a colour or a coverage for each row or pixel and hands it straight to the canvas,
 * keeping no state between calls.
 */
#include "tools/gen_art/AreaFill.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"

void AreaFill::VerticalRamp(PictureCanvas& canvas, int x, int y, int width, int height,
                            const GradientRamp& ramp)
{
    for (int row = 0; row < height; ++row)
    {
        // A single row would divide by zero here, so it takes the ramp's start.
        const double t = height > 1 ? double(row) / double(height - 1) : 0.0;
        canvas.FillRect(x, y + row, width, 1, ramp.At(t));
    }
}

void AreaFill::Glow(PictureCanvas& canvas, int centerX, int centerY, int radius, uint32_t color)
{
    const int squaredRadius = radius * radius;
    for (int dy = -radius; dy <= radius; ++dy)
    {
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int squared = dx * dx + dy * dy;
            // The strict test makes a radius of 0 draw nothing, which also avoids dividing by
            // zero.
            if (squared < squaredRadius)
            {
                // (1 - d^2/r^2)^2 falls off without a visible rim.
                const int falloff = 255 - squared * 255 / squaredRadius;
                // Radius 10 at distance 5: falloff 192, coverage 144.
                canvas.Blend(centerX + dx, centerY + dy, color, falloff * falloff / 255);
            }
        }
    }
}

void AreaFill::Haze(PictureCanvas& canvas, int top, int bottom, uint32_t color)
{
    for (int y = top; y < bottom; ++y)
    {
        // Four rows get 63, 127, 191 and 255.
        const int coverage = 255 * (y - top + 1) / (bottom - top);
        for (int x = 0; x < canvas.Width(); ++x)
        {
            canvas.Blend(x, y, color, coverage);
        }
    }
}
