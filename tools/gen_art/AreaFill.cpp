#include "tools/gen_art/AreaFill.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"

namespace
{

// A shape painted only within a box: one corner of a large rounded panel.
class ClippedShape : public Shape
{
public:
    ClippedShape(const Shape& shape, ArtBounds box) : shape(shape), box(box) {}
    bool Contains(double x, double y) const override { return shape.Contains(x, y); }
    ArtBounds Bounds() const override { return box; }

private:
    const Shape& shape;
    ArtBounds box;
};

} // namespace

void AreaFill::VerticalRamp(PictureCanvas& canvas, int x, int y, int width, int height,
                            const GradientRamp& ramp)
{
    for (int row = 0; row < height; ++row)
    {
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
            if (squared < squaredRadius)
            {
                // (1 - d^2/r^2)^2 falls off without a visible rim.
                const int falloff = 255 - squared * 255 / squaredRadius;
                canvas.Blend(centerX + dx, centerY + dy, color, falloff * falloff / 255);
            }
        }
    }
}

void AreaFill::Haze(PictureCanvas& canvas, int top, int bottom, uint32_t color)
{
    for (int y = top; y < bottom; ++y)
    {
        const int coverage = 255 * (y - top + 1) / (bottom - top);
        for (int x = 0; x < canvas.Width(); ++x)
        {
            canvas.Blend(x, y, color, coverage);
        }
    }
}

void AreaFill::RoundRect(PictureCanvas& canvas, int x, int y, int width, int height, int radius,
                         uint32_t color)
{
    const int right = x + width;
    const int bottom = y + height;
    for (int row = y; row < bottom; ++row)
    {
        const bool cornerRow = row < y + radius || row >= bottom - radius;
        for (int column = x; column < right; ++column)
        {
            if (!cornerRow || (column >= x + radius && column < right - radius))
            {
                canvas.Blend(column, row, color);
            }
        }
    }
    const RoundRectShape shape(x, y, width, height, radius);
    const ArtBounds corners[] = {{x, y, x + radius, y + radius},
                                 {right - radius, y, right, y + radius},
                                 {x, bottom - radius, x + radius, bottom},
                                 {right - radius, bottom - radius, right, bottom}};
    for (const ArtBounds& corner : corners)
    {
        canvas.Paint(ClippedShape(shape, corner), color);
    }
}
