/*
 * Paints a rounded panel pixel by pixel from one number, the depth inside its edge. Paint measures
 * each pixel centre with EdgeDistance, lays down the shadow, then hands depth and edge direction
 * to BorderColor, which picks the colour by going inwards from outline to band to inside. Depth is
 * in pixels, so the widths in PanelLook compare with it directly.
 */
#include "tools/gen_art/BevelPanel.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/gen_art/BrikTone.h"

double BevelPanel::EdgeDistance(double x, double y, double left, double top, double right, double bottom,
                                double radius, double* normalX, double* normalY)
{
    const double centreX = (left + right) / 2.0;
    const double centreY = (top + bottom) / 2.0;
    // qx and qy tell how far the point lies beyond the rectangle shrunk by the radius. For a panel
    // 100 x 40 with radius 8, the point (0.5, 20) gives qx = 7.5 and qy = -12, so the left side is
    // nearest and the depth is 0.5.
    const double qx = std::fabs(x - centreX) - ((right - left) / 2.0 - radius);
    const double qy = std::fabs(y - centreY) - ((bottom - top) / 2.0 - radius);
    const double signX = x < centreX ? -1.0 : 1.0;
    const double signY = y < centreY ? -1.0 : 1.0;
    if (qx > 0.0 && qy > 0.0)
    {
        const double length = std::sqrt(qx * qx + qy * qy);
        *normalX = signX * qx / length;
        *normalY = signY * qy / length;
        return radius - length;
    }
    const bool side = qx > qy;
    *normalX = side ? signX : 0.0;
    *normalY = side ? 0.0 : signY;
    return radius - std::max(qx, qy);
}

namespace
{

uint32_t BorderColor(const PanelLook& look, double depth, double normalX, double normalY)
{
    if (depth < look.outline)
    {
        return 0xFF1C1030;
    }
    const double inBand = depth - look.outline;
    if (inBand < look.band)
    {
        // Lit from the top left, with a ridge a third of the way in.
        const double lit = 0.5 - 0.5 * (normalX + normalY) * 0.7071;
        const uint32_t base = MixColors(look.bandDark, look.bandLight, lit);
        // Peaks at 0.35 of the band, where the net shade is 0.45 - 0.14 = 0.31 lighter; towards
        // the inner edge it falls to 0.4 darker.
        const double ridge = 1.0 - std::fabs(inBand / look.band - 0.35) * 2.2;
        return BrikTone::Shade(base, 0.45 * std::max(ridge, 0.0) - 0.4 * (inBand / look.band));
    }
    if (inBand < look.band + 1.0)
    {
        return 0xFF1C1030;
    }
    if (inBand < look.band + 3.0)
    {
        return MixColors(look.innerLine, look.inside, (inBand - look.band - 1.0) / 2.0);
    }
    const double trim = look.trim > 0.0 ? 1.0 - std::fabs(inBand - look.band - look.trim) / 0.9 : 0.0;
    return MixColors(look.inside, look.bandDark, 0.45 * std::max(trim, 0.0));
}

} // namespace

void BevelPanel::Paint(PictureCanvas& canvas, const PanelLook& look)
{
    const double right = canvas.Width() - look.shadow;
    const double bottom = canvas.Height() - look.shadow;
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            double nx = 0.0;
            double ny = 0.0;
            const double px = x + 0.5;
            const double py = y + 0.5;
            if (look.shadow > 0.0)
            {
                const double shade = EdgeDistance(px - look.shadow, py - look.shadow, 0.0, 0.0, right, bottom,
                                                  look.radius, &nx, &ny);
                // The shadow has to be in place before the Blend below, which mixes the panel's
                // soft edge with it.
                canvas.Put(
                    x, y, BrikTone::Fade(0xFF000000, 0.35 * std::clamp(shade / look.shadow + 0.5, 0.0, 1.0)));
            }
            const double depth = EdgeDistance(px, py, 0.0, 0.0, right, bottom, look.radius, &nx, &ny);
            // A ramp one pixel wide: depth -0.5 is clear, 0 half covered and 0.5 full, so a
            // straight edge on a whole pixel stays crisp.
            const double coverage = std::clamp(depth + 0.5, 0.0, 1.0);
            if (coverage > 0.0)
            {
                canvas.Blend(x, y, BorderColor(look, depth, nx, ny), int(std::lround(coverage * 255.0)));
            }
        }
    }
}
