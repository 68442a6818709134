/*
 * Paints a round alarm clock and a red warning light into a cell whose top left corner the caller
 * passes. Both measure from the same centre offset and body radius, which is what makes one fit
 * over the other. PaintClock works from back to front: shadow, buttons, body, gold ring, dial and
 * gloss, so a changed order would leave parts hidden. PaintWarning works out a glow pixel by
 * pixel, then lays a disc and an exclamation mark over it.
 */
#include "tools/gen_art/ClockIcon.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

// The centre is in the middle of the 78 pixel width but 3 pixels below the middle of the 74 pixel
// height, which leaves room for the button on top.
constexpr double kCenterX = 39.0;
constexpr double kCenterY = 40.0;
constexpr double kBody = 27.0;
constexpr double kFace = 21.0;
constexpr double kPi = 3.14159265358979;

// Screen y grows downward, hence the minus before the cosine. An angle of kPi / 2 gives (x +
// radius, y), which is three o'clock.
ArtPoint OnDial(double x, double y, double angle, double radius)
{
    // Angle 0 points to twelve o'clock, rising clockwise.
    return {x + std::sin(angle) * radius, y - std::cos(angle) * radius};
}

void PaintButtons(PictureCanvas& canvas, double x, double y)
{
    const std::vector<GradientStop> metal = {{0.0, 0xFFFFE7A0}, {1.0, PlayPalette::kDeepGold}};
    canvas.Paint(LineShape({x + kCenterX, y + 10}, {x + kCenterX, y + 16}, 6), PlayPalette::kDeepGold);
    canvas.Paint(RoundRectShape(x + kCenterX - 7, y + 3, 14, 8, 3), LinearShader(0, y + 3, 0, y + 11, metal));
    // Two stubs at 45 degrees either side of twelve, from radius 25 to 32. The body, painted later
    // with radius 27, hides their inner ends.
    for (const double side : {-1.0, 1.0})
    {
        const double angle = side * kPi / 4;
        canvas.Paint(LineShape(OnDial(x + kCenterX, y + kCenterY, angle, kBody - 2),
                               OnDial(x + kCenterX, y + kCenterY, angle, kBody + 5), 7),
                     PlayPalette::kDeepGold);
    }
}

void PaintDial(PictureCanvas& canvas, double x, double y)
{
    const double cx = x + kCenterX;
    const double cy = y + kCenterY;
    canvas.Paint(EllipseShape(cx, cy, kFace, kFace),
                 RadialShader(cx - 5, cy - 6, kFace + 6, {{0.0, 0xFFFFFFFF}, {1.0, PlayPalette::kSand}}));
    for (int hour = 0; hour < 12; ++hour)
    {
        const double angle = hour * kPi / 6;
        // Hours 0, 3, 6 and 9 get longer marks, from radius 14 to 18.5; the others start at 16.5.
        const double inner = hour % 3 == 0 ? kFace - 7 : kFace - 4.5;
        canvas.Paint(LineShape(OnDial(cx, cy, angle, inner), OnDial(cx, cy, angle, kFace - 2.5), 2.0),
                     PlayPalette::kNavy);
    }
    // The short hand points to ten and the longer one to two, so the clock reads about ten past
    // ten.
    canvas.Paint(LineShape({cx, cy}, OnDial(cx, cy, -kPi / 3, 11), 3.4), PlayPalette::kNavy);
    canvas.Paint(LineShape({cx, cy}, OnDial(cx, cy, kPi / 3, 16), 2.6), PlayPalette::kNavy);
    // The two angles lie half a turn apart, so this one line passes through the centre, with a 5
    // pixel tail and a 17 pixel tip.
    canvas.Paint(LineShape(OnDial(cx, cy, kPi * 0.85, 5), OnDial(cx, cy, -kPi * 0.15, 17), 1.4),
                 PlayPalette::kCoral);
    canvas.Paint(EllipseShape(cx, cy, 3, 3), PlayPalette::kCoral);
}

} // namespace

void ClockIcon::PaintClock(PictureCanvas& canvas, int x, int y)
{
    const double cx = x + kCenterX;
    const double cy = y + kCenterY;
    canvas.Paint(EllipseShape(cx + 1.5, cy + 2.5, kBody + 1, kBody + 1), 0x50000000);
    PaintButtons(canvas, x, y);
    canvas.Paint(EllipseShape(cx, cy, kBody, kBody),
                 LinearShader(cx, cy - kBody, cx, cy + kBody,
                              {{0.0, 0xFFFF8A6E}, {0.55, PlayPalette::kCoral}, {1.0, PlayPalette::kBrick}}));
    canvas.Paint(
        RingShape(cx, cy, kFace, kFace + 3),
        LinearShader(cx, cy - kFace, cx, cy + kFace, {{0.0, PlayPalette::kDeepGold}, {1.0, 0xFFFFE7A0}}));
    PaintDial(canvas, x, y);
    // Gloss over the upper left of the glass.
    canvas.Paint(EllipseShape(cx - 7, cy - 10, 12, 7), 0x70FFFFFF);
}

void ClockIcon::PaintWarning(PictureCanvas& canvas, int x, int y)
{
    const double cx = x + kCenterX;
    const double cy = y + kCenterY;
    for (int py = y; py < y + kHeight; ++py)
    {
        for (int px = x; px < x + kWidth; ++px)
        {
            const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
            // Strongest on the body's edge and gone 6 pixels to either side. Three pixels off the
            // edge glow is 0.5, and squaring it gives a strength of 57 out of 230, so the light
            // falls off softly.
            const double glow = std::clamp(1.0 - std::fabs(d - kBody) / 6.0, 0.0, 1.0);
            if (glow > 0)
            {
                canvas.Blend(px, py, 0xFFFF2A1A, int(230 * glow * glow));
            }
        }
    }
    canvas.Paint(EllipseShape(cx, cy, kFace + 3, kFace + 3), 0x90FF3020);
    canvas.Paint(RoundRectShape(cx - 3, cy - 15, 6, 19, 3), 0xFFFFFFFF);
    canvas.Paint(EllipseShape(cx, cy + 10, 3.4, 3.4), 0xFFFFFFFF);
}
