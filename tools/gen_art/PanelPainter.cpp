/*
 * Builds panels out of rounded rectangles laid over one another: shadow, rim, face and gloss.
 * Shadow and rectangle both visit the pixels of a box clipped to the canvas and turn the signed
 * distance from the edge into an opacity, the shadow over a wide band and the rectangle over a
 * single pixel. They blend onto what is already there, so a panel must come after its background
 * and before its contents.
 */
#include "tools/gen_art/PanelPainter.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/PlayPalette.h"

void PanelPainter::Panel(PictureCanvas& canvas, double x, double y, double width, double height,
                         double radius, const PanelStyle& style)
{
    if (style.shadowBlur > 0)
    {
        // The offset of 2 right and 5 down lets the shadow show mainly under the panel. With no
        // blur the call is skipped, which also keeps Shadow from dividing by 0.
        Shadow(canvas, x + 2, y + 5, width, height, radius, style.shadowBlur, 110);
    }
    RoundRect(canvas, x, y, width, height, radius, style.rim);
    const double inset = style.rimWidth;
    // Taking the rim's width off the radius keeps the rim equally wide round the corners: radius
    // 14 with a rim of 2 gives 12. The floor of 2 keeps the face slightly rounded under a thick
    // rim.
    const double innerRadius = std::max(radius - inset, 2.0);
    RoundRect(canvas, x + inset, y + inset, width - 2 * inset, height - 2 * inset, innerRadius,
              LinearShader(0, y, 0, y + height, {{0.0, style.top}, {1.0, style.bottom}}));
    // The gloss: a pale band over the top third that fades downwards.
    RoundRect(canvas, x + inset + 3, y + inset + 2, width - 2 * inset - 6, height * 0.34, innerRadius,
              LinearShader(0, y, 0, y + height * 0.36, {{0.0, 0x66FFFFFF}, {1.0, 0x00FFFFFF}}));
}

void PanelPainter::Shadow(PictureCanvas& canvas, double x, double y, double width, double height,
                          double radius, double blur, int alpha)
{
    const int left = std::max(0, int(x - blur) - 1);
    const int top = std::max(0, int(y - blur) - 1);
    const int right = std::min(canvas.Width(), int(x + width + blur) + 2);
    const int bottom = std::min(canvas.Height(), int(y + height + blur) + 2);
    for (int py = top; py < bottom; ++py)
    {
        for (int px = left; px < right; ++px)
        {
            const double d = RoundRectDistance(px + 0.5, py + 0.5, x, y, width, height, radius);
            // Falls from 1 at `blur` pixels inside the edge to 0 at `blur` pixels outside. On the
            // edge t is 0.5 and the smooth curve leaves it so, so an alpha of 110 becomes 55.
            const double t = std::clamp(0.5 - d / (2 * blur), 0.0, 1.0);
            const int a = int(alpha * t * t * (3 - 2 * t));
            if (a > 0)
            {
                canvas.Blend(px, py, (uint32_t(a) << 24) | (PlayPalette::kShadow & 0xFFFFFF));
            }
        }
    }
}

void PanelPainter::RoundRect(PictureCanvas& canvas, double x, double y, double width, double height,
                             double radius, const Shader& shader)
{
    const int left = std::max(0, int(std::floor(x)));
    const int top = std::max(0, int(std::floor(y)));
    const int right = std::min(canvas.Width(), int(std::ceil(x + width)));
    const int bottom = std::min(canvas.Height(), int(std::ceil(y + height)));
    for (int py = top; py < bottom; ++py)
    {
        for (int px = left; px < right; ++px)
        {
            const double d = RoundRectDistance(px + 0.5, py + 0.5, x, y, width, height, radius);
            // A pixel whose centre is half a pixel or more inside gets full coverage, one as far
            // outside gets none, and one exactly on the edge gets 128 of 255.
            const int coverage = int(std::clamp(0.5 - d, 0.0, 1.0) * 255 + 0.5);
            if (coverage > 0)
            {
                canvas.Blend(px, py, shader.ColorAt(px + 0.5, py + 0.5), coverage);
            }
        }
    }
}

void PanelPainter::RoundRect(PictureCanvas& canvas, double x, double y, double width, double height,
                             double radius, uint32_t color)
{
    RoundRect(canvas, x, y, width, height, radius, SolidShader(color));
}

double PanelPainter::RoundRectDistance(double px, double py, double x, double y, double width, double height,
                                       double radius)
{
    // Folds the four corners into one and measures from the inner box that remains when the radius
    // is taken off each side. For a 100 x 50 box at (0, 0) with radius 10, the point (50, -5) has
    // qy = 15 and a distance of 5; the centre gives -25.
    const double qx = std::fabs(px - (x + width / 2)) - (width / 2 - radius);
    const double qy = std::fabs(py - (y + height / 2)) - (height / 2 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}
