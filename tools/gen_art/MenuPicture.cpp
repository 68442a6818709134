/*
 * Paints the menu scene from back to front, each layer covering the foot of the one behind it.
 * Sky, balloon and plane come first, then hills, the far city, the Ferris wheel, the near city,
 * the ground and the road. The translucent panels follow, so that they tone down what lies under
 * them, and the title is last. The layers meet at a shared horizon, and positions within them are
 * fixed pixel values, while the widths of sky, hills, cities and ground follow the canvas.
 */
#include "tools/gen_art/MenuPicture.h"

#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/AreaFill.h"
#include "tools/gen_art/CloudPainter.h"
#include "tools/gen_art/Skyline.h"
#include "tools/gen_art/TextPanel.h"
#include "tools/gen_art/TitleLettering.h"

namespace
{

// The sky ramp, the hills and the wheel's legs end on this row and the ground ramp starts on it,
// so moving it moves them together and leaves no gap between sky and grass.
const int kHorizon = 490;

const SkylineLook kFarCity = {
    {0xFFB5C4E0, 0xFFA9B9DA, 0xFFC2CDE6, 0xFFB0BEDD}, 0xFF98ABCF, 0xFFA3B5DA, 0xFFE2EAF7, 0xFF9DADCD, 30};

// Calm panels under what the menu prints and places: the button column, the
// statistics ticker and the greeting (x, y, width, height).
const PanelSpot kPanels[] = {
    {300, 96, 200, 390, 0x70FFFFFF},
    {214, 470, 372, 124, 0xB8203050},
    {600, 28, 192, 48, 0xB8203050},
};

const CloudSpot kClouds[] = {
    {110, 130, 1.0}, {255, 70, 0.7}, {560, 160, 0.8}, {720, 110, 1.1}, {470, 50, 0.6}};

void DrawSky(PictureCanvas& canvas)
{
    AreaFill::VerticalRamp(
        canvas, 0, 0, canvas.Width(), kHorizon,
        GradientRamp({{0.0, 0xFF3C8DE0}, {0.5, 0xFF8CC8F0}, {0.85, 0xFFFFE0B0}, {1.0, 0xFFFFC890}}));
    // The glow goes in before the sun's disc at the same centre, so the disc stays crisp, and the
    // clouds come after both.
    AreaFill::Glow(canvas, 650, 330, 190, 0x90FFF4C8);
    canvas.Paint(EllipseShape(650, 330, 38, 38), 0xFFFFF6D8);
    for (const CloudSpot& cloud : kClouds)
    {
        CloudPainter::Draw(canvas, cloud);
    }
}

void DrawHills(PictureCanvas& canvas)
{
    for (int x = 0; x < canvas.Width(); ++x)
    {
        // The two waves together move the ridge at most 32 pixels from 445, so it stays between
        // 413 and 477 and each column has some hill above the horizon.
        const int top = int(445 - 22 * std::sin(x * 0.011) - 10 * std::sin(x * 0.029 + 1.0));
        for (int y = top; y < kHorizon; ++y)
        {
            canvas.Put(x, y, MixColors(0xFFA8CFC8, 0xFF86B4B0, double(y - top) / 50.0));
        }
    }
}

// Legs and spokes are laid down before the rim, which covers the spokes' outer ends, and the hub
// is last to hide where they meet. With ten spokes the cabins sit 36 degrees apart.
void DrawFerrisWheel(PictureCanvas& canvas, double cx, double cy, double radius)
{
    canvas.Paint(LineShape({cx, cy}, {cx - 36, kHorizon}, 5), 0xFFE8E0F0);
    canvas.Paint(LineShape({cx, cy}, {cx + 36, kHorizon}, 5), 0xFFE8E0F0);
    const int spokes = 10;
    for (int i = 0; i < spokes; ++i)
    {
        const double angle = i * 2 * M_PI / spokes;
        canvas.Paint(LineShape({cx, cy}, {cx + radius * std::cos(angle), cy + radius * std::sin(angle)}, 1.5),
                     0xFFFFFFFF);
    }
    canvas.Paint(RingShape(cx, cy, radius - 4, radius), 0xFFFF7A9A);
    const uint32_t cabins[] = {0xFFFFC83D, 0xFF4FB3A9, 0xFFF08A6C, 0xFF9C89D6};
    for (int i = 0; i < spokes; ++i)
    {
        const double angle = i * 2 * M_PI / spokes;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        // The cabin's top edge is at the rim point and its body below, so it hangs upright
        // wherever it is on the wheel. Ten cabins over four colours end on the second colour, so
        // the last still differs from the first beside it.
        canvas.Paint(RoundRectShape(x - 7, y, 14, 12, 4), cabins[i % 4]);
    }
    canvas.Paint(EllipseShape(cx, cy, 7, 7), 0xFFFFC83D);
}

// Three ellipses of the same height and shrinking width make the stripes, which run together at
// the top and bottom. The ropes end 1 pixel below the basket's top edge, and the basket is painted
// over their ends.
void DrawBalloon(PictureCanvas& canvas, double cx, double cy)
{
    canvas.Paint(EllipseShape(cx, cy, 34, 40), 0xFFE8455A);
    canvas.Paint(EllipseShape(cx, cy, 20, 40), 0xFFFFD04A);
    canvas.Paint(EllipseShape(cx, cy, 7, 40), 0xFFE8455A);
    canvas.Paint(EllipseShape(cx - 12, cy - 16, 8, 12), 0x50FFFFFF);
    canvas.Paint(LineShape({cx - 16, cy + 34}, {cx - 8, cy + 56}, 1.2), 0xFF6A4A30);
    canvas.Paint(LineShape({cx + 16, cy + 34}, {cx + 8, cy + 56}, 1.2), 0xFF6A4A30);
    canvas.Paint(RoundRectShape(cx - 10, cy + 55, 20, 13, 3), 0xFFA0683A);
}

void DrawPlane(PictureCanvas& canvas, double x, double y)
{
    // A dashed trail curving up to the plane.
    for (int dash = 0; dash < 9; ++dash)
    {
        const double t0 = dash / 9.0;
        const double t1 = t0 + 0.06;
        // At t = 0 the curve is 200 left of the plane and 60 below it, and it flattens out as it
        // reaches (x, y) at t = 1. The last dash ends near t = 0.95, about 10 pixels short of the
        // tail.
        auto along = [&](double t) { return ArtPoint{x - 200 + 200 * t, y + 60 * (1 - t) * (1 - t)}; };
        canvas.Paint(LineShape(along(t0), along(t1), 3), 0xC0FFFFFF);
    }
    // The lower wing and the tail fin are painted before the fuselage, which hides their roots;
    // the upper wing is painted after it and lies across its top.
    canvas.Paint(PolygonShape({{x + 14, y + 2}, {x + 30, y + 2}, {x + 18, y + 22}, {x + 8, y + 22}}),
                 0xFFCBD8EA);
    canvas.Paint(PolygonShape({{x, y}, {x + 6, y - 16}, {x + 12, y - 16}, {x + 12, y}}), 0xFFE8455A);
    canvas.Paint(RoundRectShape(x, y - 6, 62, 13, 6.5), 0xFFFFFFFF);
    canvas.Paint(PolygonShape({{x + 20, y - 2}, {x + 36, y - 2}, {x + 26, y - 16}, {x + 18, y - 16}}),
                 0xFFCBD8EA);
    for (int window = 0; window < 5; ++window)
    {
        canvas.Paint(EllipseShape(x + 22 + window * 7, y - 1, 2, 2), 0xFF4A78B8);
    }
}

// A bus or a car: a rounded body with a row of windows on two wheels.
void DrawVehicle(PictureCanvas& canvas, double x, double bottom, double length, uint32_t color)
{
    const double height = length > 70 ? 26 : 18;
    // The body's lower edge and the wheel centres lie 12 below `bottom`. The bus, with bottom 540
    // and height 26, has its top at 526, its edge at 552 and its wheels down to 559, still on the
    // road.
    const double top = bottom - height + 12;
    canvas.Paint(RoundRectShape(x, top, length, height, 6), color);
    // A window is added only if it ends more than 4 pixels before the body's end: five for the bus
    // of length 96, three for the car of length 56.
    for (double window = x + 6; window + 12 < x + length - 4; window += 16)
    {
        canvas.Paint(RoundRectShape(window, top + 4, 12, height / 2 - 2, 2), 0xFFCFE6FA);
    }
    for (const double wheel : {x + 16, x + length - 16})
    {
        canvas.Paint(EllipseShape(wheel, top + height, 7, 7), 0xFF2A2A38);
        canvas.Paint(EllipseShape(wheel, top + height, 3, 3), 0xFFB8BCC8);
    }
}

void DrawGround(PictureCanvas& canvas)
{
    AreaFill::VerticalRamp(canvas, 0, kHorizon, canvas.Width(), canvas.Height() - kHorizon,
                           GradientRamp({{0.0, 0xFF8CCB6E}, {1.0, 0xFF4C9452}}));
    for (int x = -10; x < canvas.Width() + 20; x += 26)
    {
        // The remainder varies the bushes: their half widths run 12, 14, 16, 13, 15 and repeat.
        // Any two neighbours add up to at least the step of 26, so the row closes into a hedge
        // along the horizon.
        const double size = 12 + (x * 7 % 5);
        canvas.Paint(EllipseShape(x, kHorizon + 2, size, size * 0.8), 0xFF3F8A4E);
        canvas.Paint(EllipseShape(x - 3, kHorizon - 1, size * 0.6, size * 0.45), 0x4000FF40);
    }
}

// A road along the park with a bus and a car on it.
void DrawRoad(PictureCanvas& canvas)
{
    const int top = 538;
    canvas.FillRect(0, top, canvas.Width(), 30, 0xFF6E7490);
    canvas.FillRect(0, top, canvas.Width(), 2, 0xFFD8DCE8);
    canvas.FillRect(0, top + 28, canvas.Width(), 2, 0xFFD8DCE8);
    for (int x = 8; x < canvas.Width(); x += 40)
    {
        canvas.FillRect(x, top + 14, 20, 2, 0xFFFFE9A0);
    }
    // Both vehicles stand clear of the ticker's panel, which covers x 214 to 586 across the road.
    DrawVehicle(canvas, 48, top + 2, 96, 0xFFE8455A);
    DrawVehicle(canvas, 664, top + 8, 56, 0xFF3C8DE0);
}

} // namespace

bool MenuPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    DrawSky(canvas);
    DrawBalloon(canvas, 96, 250);
    DrawPlane(canvas, 200, 205);
    DrawHills(canvas);
    Skyline(11, 0, canvas.Width(), kHorizon, 320, 410).Draw(canvas, kFarCity);
    DrawFerrisWheel(canvas, 700, 372, 78);
    Skyline(7, 0, canvas.Width(), kHorizon, 380, 450).Draw(canvas, kSunnyCity);
    DrawGround(canvas);
    DrawRoad(canvas);
    for (const PanelSpot& panel : kPanels)
    {
        TextPanel::Draw(canvas, panel);
    }
    // Only the title can report a failure, and by then the rest of the scene is already on the
    // canvas.
    return TitleLettering::Draw(canvas, canvas.Width() / 2, 86, 70, "Kestrova", error);
}
