/*
 * Builds one tall picture that holds both the map screen and, below it, the finished panels. Land,
 * route, compass and text plate are laid down first, then each city adds its houses, plaza and
 * level panel on top. The city table drives all of this: neighbouring entries are joined by the
 * route, and an entry's index seeds its houses. The painters share only the canvas, so the order
 * of the calls decides what covers what.
 */
#include "tools/gen_art/MapPicture.h"

#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/LevelPanel.h"
#include "tools/gen_art/MapLand.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The cities as the game's city list places them: the marker, the panel on
// the screen, the finished panel in this picture, and the panel's shape.
struct City
{
    int markerX;
    int markerY;
    int panelX;
    int panelY;
    int sourceX;
    int sourceY;
    bool portrait;
};

// The order matters, since the route runs from each entry to the next. The finished panels keep
// the x of the map panel and start at y 605 or lower, under the 600 rows of the screen, so the
// canvas must reach below them.
const City kCities[] = {
    {77, 210, 30, 41, 30, 605, true},     {233, 210, 169, 58, 169, 622, false},
    {390, 210, 343, 41, 343, 605, true},  {546, 210, 482, 58, 482, 622, false},
    {703, 210, 656, 41, 656, 605, true},  {695, 420, 631, 268, 631, 772, false},
    {544, 420, 497, 251, 497, 755, true}, {392, 420, 328, 268, 328, 772, false},
    {241, 420, 194, 251, 194, 755, true}, {89, 420, 25, 268, 25, 772, false},
};

// Where a city's marker pin touches the ground: the game draws the 42 wide
// marker 5 pixels right of the city's point.
ArtPoint Ground(const City& city)
{
    // 26 is the 5 pixel shift plus half of the 42 pixel width. The first city's point (77, 210)
    // gives the ground point (103, 243).
    return {city.markerX + 26.0, city.markerY + 33.0};
}

void PaintRoute(PictureCanvas& canvas)
{
    constexpr double kDash = 12.0;
    for (size_t i = 0; i + 1 < std::size(kCities); ++i)
    {
        const ArtPoint from = Ground(kCities[i]);
        const ArtPoint to = Ground(kCities[i + 1]);
        canvas.Paint(LineShape(from, to, 9), 0x60603A1C);
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        // Steps by a dash and an equal gap. The first leg is 156 long and gets seven dashes, the
        // last from 144 to 156; the next leg is 157 long and gets an eighth, cut to 1 pixel by the
        // min. A leg of length 0 would skip the loop, so the divisions by length are not reached.
        for (double at = 0; at < length; at += 2 * kDash)
        {
            const double end = std::min(at + kDash, length);
            const ArtPoint a = {from.x + (to.x - from.x) * at / length,
                                from.y + (to.y - from.y) * at / length};
            const ArtPoint b = {from.x + (to.x - from.x) * end / length,
                                from.y + (to.y - from.y) * end / length};
            canvas.Paint(LineShape(a, b, 4.5), PlayPalette::kCream);
        }
    }
}

void PaintPlaza(PictureCanvas& canvas, const City& city)
{
    const ArtPoint ground = Ground(city);
    canvas.Paint(EllipseShape(ground.x + 1, ground.y + 3, 22, 10), 0x50301808);
    canvas.Paint(
        EllipseShape(ground.x, ground.y, 20, 9),
        RadialShader(ground.x - 4, ground.y - 3, 22, {{0.0, 0xFFFFF1D0}, {1.0, PlayPalette::kPeach}}));
}

// A few little houses either side of the city's plaza, different in each
// city.
void PaintHouses(PictureCanvas& canvas, const City& city, uint32_t seed)
{
    static const uint32_t kWalls[] = {PlayPalette::kCream, 0xFFFFE0B8, 0xFFF6C7A6, 0xFFE9F1F4};
    static const uint32_t kRoofs[] = {PlayPalette::kCoral, PlayPalette::kBrick, PlayPalette::kTeal};
    const ArtPoint ground = Ground(city);
    const double offsets[] = {-31, -21, 20, 30};
    for (int i = 0; i < 4; ++i)
    {
        // One hash settles the whole house: the remainder by 9 gives a height of 9 to 17, and
        // other remainders pick the wall and the roof. The same seed and index give the same house
        // on each run.
        const uint32_t h = HashInts(seed, uint32_t(i), 0x40u);
        const double left = ground.x + offsets[i] - 5;
        const double height = 9 + double(h % 9);
        const double base = ground.y + 2;
        PanelPainter::RoundRect(canvas, left + 1, base - height + 1, 10, height, 1.5, 0x50301808);
        PanelPainter::RoundRect(canvas, left, base - height, 10, height, 1.5, kWalls[h % 4]);
        canvas.Paint(PolygonShape({{left - 1.5, base - height + 0.5},
                                   {left + 11.5, base - height + 0.5},
                                   {left + 5, base - height - 6}}),
                     kRoofs[(h >> 4) % 3]);
        PanelPainter::RoundRect(canvas, left + 3.5, base - height + 3, 3, 3, 0.5, 0xFF6F8FA8);
    }
}

void PaintCompass(PictureCanvas& canvas, double cx, double cy)
{
    canvas.Paint(EllipseShape(cx + 2, cy + 3, 36, 36), 0x40301808);
    canvas.Paint(EllipseShape(cx, cy, 35, 35), 0xD0FFF4DE);
    canvas.Paint(RingShape(cx, cy, 31, 35), PlayPalette::kDeepGold);
    canvas.Paint(MakeStar(cx, cy, 30, 7, 4, 0.0), PlayPalette::kCoral);
    // 0.785398 is an eighth of a turn, which puts these four shorter points between those of the
    // larger star.
    canvas.Paint(MakeStar(cx, cy, 18, 5, 4, 0.785398), PlayPalette::kNavy);
    canvas.Paint(EllipseShape(cx, cy, 4, 4), PlayPalette::kGold);
}

} // namespace

bool MapPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    // The font is opened before anything is painted, so a failure here leaves the canvas
    // untouched.
    TextPainter digits;
    if (!digits.Open(true, 14, error))
    {
        return false;
    }
    MapLand().Paint(canvas, kScreenWidth, kScreenHeight);
    PaintRoute(canvas);
    PaintCompass(canvas, 62, 530);
    PanelPainter::Panel(canvas, 146, 462, 430, 52, 14, kTextPlate);
    for (const City& city : kCities)
    {
        // The index comes from the entry's address in the table, so the loop has to take its
        // cities by reference; a copy would have no place in kCities. The plaza follows the houses
        // because it overlaps the feet of the inner two.
        PaintHouses(canvas, city, uint32_t(&city - kCities));
        PaintPlaza(canvas, city);
        // The map's panel gets a frame and buttons, the finished one only buttons, painted with
        // the last argument true.
        const LevelPanel onMap(city.panelX, city.panelY, city.portrait);
        onMap.PaintFrame(canvas);
        onMap.PaintButtons(canvas, digits, false);
        LevelPanel(city.sourceX, city.sourceY, city.portrait).PaintButtons(canvas, digits, true);
    }
    return true;
}
