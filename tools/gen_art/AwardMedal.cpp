/*
 * Builds an award icon from layered shapes, back to front, so the order of the paint calls decides
 * what is hidden. Paint lays the plate, finds its centre and picks an emblem by kind; the emblem
 * painters work in offsets from that centre and share the ribbon and disc painters. Grade affects
 * the metal colours, while kind selects the emblem and the ribbon colour. Nothing is changed in
 * the medal itself, so one object can be painted repeatedly.
 */
#include "tools/gen_art/AwardMedal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

// Indexed by grade, each row in the order light, mid, dark.
const Metal kMetals[AwardMedal::kGrades] = {
    {0xFFF5C08E, 0xFFCD7F32, 0xFF6E3F14}, // bronze
    {0xFFFFFFFF, 0xFFBCC4CC, 0xFF5E6770}, // silver
    {0xFFFFF4B0, 0xFFFFC531, 0xFF94620A}, // gold
};

// The ribbon each kind hangs from.
const uint32_t kRibbons[AwardMedal::kKinds] = {
    PlayPalette::kCoral, PlayPalette::kTeal, 0xFF3F6FD0, 0xFF9A56C8, 0xFF4FAE4A, PlayPalette::kApricot,
};

// The numbers on the three match medals.
const char* const kMatchSizes[] = {"3", "4", "5+"};

// Gradient stops for polished metal, shared by discs and cup. Which side looks lit depends on the
// direction of the shader that uses them.
std::vector<GradientStop> Shine(const Metal& metal)
{
    return {{0.0, metal.light}, {0.45, metal.mid}, {1.0, metal.dark}};
}

// A rosette's pleated edge: a disc whose rim waves in and out.
void PaintScallops(PictureCanvas& canvas, double cx, double cy, double radius, uint32_t color)
{
    // A whole number of lobes makes the wave meet itself where atan2 jumps from pi to -pi.
    constexpr int kLobes = 16;
    // The rim swings 3.5 beyond the radius and its soft edge adds half a pixel, so 5 leaves room
    // for both.
    const int reach = int(radius + 5);
    for (int py = int(cy) - reach; py <= int(cy) + reach; ++py)
    {
        for (int px = int(cx) - reach; px <= int(cx) + reach; ++px)
        {
            const double dx = px + 0.5 - cx;
            const double dy = py + 0.5 - cy;
            const double edge = radius + 3.5 * std::cos(kLobes * std::atan2(dy, dx));
            // Antialiasing by distance: a pixel centre on the rim gets 0.5, one 0.25 outside gets
            // 0.25, and one half a pixel or more outside gets nothing.
            const double coverage = std::clamp(edge - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
            if (coverage > 0)
            {
                canvas.Blend(px, py, color, int(coverage * 255));
            }
        }
    }
}

} // namespace

// Neither argument is checked: grade must be 0 to 2 and kind 0 to 5, as both index tables. The
// metal is held by reference to the table, not copied.
AwardMedal::AwardMedal(int awardKind, int grade) : kind(awardKind), metal(kMetals[grade]) {}

void AwardMedal::Paint(PictureCanvas& canvas, TextPainter& numerals, int x, int y) const
{
    PaintPlate(canvas, x, y);
    const double cx = x + kWidth / 2.0;
    const double cy = y + kHeight / 2.0;
    // Kinds 0 to 2 fall to the default, which looks up kMatchSizes by kind. That table has three
    // entries, so a further kind needs its own case here as well as a ribbon colour.
    switch (kind)
    {
    case 3:
        PaintCup(canvas, cx, cy);
        break;
    case 4:
        PaintRosette(canvas, cx, cy);
        break;
    case 5:
        PaintHourglass(canvas, cx, cy);
        break;
    default:
        PaintMedal(canvas, numerals, cx, cy);
        break;
    }
}

void AwardMedal::PaintPlate(PictureCanvas& canvas, double x, double y) const
{
    // The full plate in the rim colour; the next one, inset by 2 with a corner radius smaller by
    // 2, leaves an even border showing.
    PanelPainter::RoundRect(canvas, x, y, kWidth, kHeight, kPlateRadius, 0xFFB98A55);
    PanelPainter::RoundRect(
        canvas, x + 2, y + 2, kWidth - 4, kHeight - 4, kPlateRadius - 2,
        LinearShader(0, y, 0, y + kHeight, {{0.0, 0xFFFFF8EA}, {1.0, PlayPalette::kSand}}));
    // Rays of the metal's colour behind the emblem.
    canvas.Paint(EllipseShape(x + kWidth / 2.0, y + kHeight / 2.0 + 4, 40, 36),
                 RadialShader(x + kWidth / 2.0, y + kHeight / 2.0 + 4, 40,
                              {{0.0, (metal.light & 0xFFFFFF) | 0xC0000000}, {1.0, metal.mid & 0xFFFFFF}}));
}

// Two strips that start apart at the top and cross near the bottom. The darker left one goes first
// so the right one appears to lie over it. Callers paint the ribbon before the disc or rosette,
// which then hides one end.
void AwardMedal::PaintRibbon(PictureCanvas& canvas, double cx, double top, double bottom) const
{
    const uint32_t ribbon = kRibbons[kind];
    const uint32_t shade = MixColors(ribbon, 0xFF000000, 0.3);
    canvas.Paint(PolygonShape({{cx - 26, top}, {cx - 12, top}, {cx + 6, bottom}, {cx - 8, bottom}}), shade);
    canvas.Paint(PolygonShape({{cx + 12, top}, {cx + 26, top}, {cx + 8, bottom}, {cx - 6, bottom}}), ribbon);
    canvas.Paint(PolygonShape({{cx + 15, top}, {cx + 18, top}, {cx + 1, bottom}, {cx - 2, bottom}}),
                 0x80FFFFFF);
}

void AwardMedal::PaintDisc(PictureCanvas& canvas, double cx, double cy, double radius) const
{
    // The shadow is offset down and right, so the disc painted next leaves just a crescent of it
    // visible.
    canvas.Paint(EllipseShape(cx + 1.5, cy + 2.5, radius, radius), 0x60402010);
    canvas.Paint(EllipseShape(cx, cy, radius, radius),
                 LinearShader(cx - radius, cy - radius, cx + radius, cy + radius, Shine(metal)));
    // The same shine run the opposite way, from bottom right to top left, on a disc 5 smaller: the
    // rim reads as raised and the face as sunken.
    canvas.Paint(EllipseShape(cx, cy, radius - 5, radius - 5),
                 LinearShader(cx + radius, cy + radius, cx - radius, cy - radius, Shine(metal)));
    canvas.Paint(EllipseShape(cx - radius * 0.3, cy - radius * 0.45, radius * 0.45, radius * 0.22),
                 0x60FFFFFF);
}

void AwardMedal::PaintMedal(PictureCanvas& canvas, TextPainter& numerals, double cx, double cy) const
{
    // The ribbon ends at cy - 6 and the disc's top is at cy - 16, so the last 10 pixels are tucked
    // behind it.
    PaintRibbon(canvas, cx, cy - 42, cy - 6);
    PaintDisc(canvas, cx, cy + 12, 28);
    // Half the ascent below the disc's centre, cy + 12, puts the digits' middle on that centre.
    const int baseline = int(cy + 12 + numerals.Ascent() / 2.0);
    numerals.DrawOutlined(canvas, int(cx), baseline, kMatchSizes[kind], metal.light, metal.dark, 2);
}

void AwardMedal::PaintCup(PictureCanvas& canvas, double cx, double cy) const
{
    const std::vector<GradientStop> shine = Shine(metal);
    // Handles come first so that the bowl covers their inner halves.
    canvas.Paint(RingShape(cx - 24, cy - 14, 7, 12), metal.dark);
    canvas.Paint(RingShape(cx + 24, cy - 14, 7, 12), metal.dark);
    // Both ends of a shader sharing the same y make the shine run purely sideways, as on a round
    // body.
    PanelPainter::RoundRect(canvas, cx - 24, cy + 28, 48, 10, 3, LinearShader(cx - 24, 0, cx + 24, 0, shine));
    // The stem overlaps the base by one pixel and runs 4 pixels up under the bowl, so no gap shows
    // at the joints.
    canvas.Paint(PolygonShape({{cx - 5, cy + 6}, {cx + 5, cy + 6}, {cx + 9, cy + 29}, {cx - 9, cy + 29}}),
                 LinearShader(cx - 9, 0, cx + 9, 0, shine));
    canvas.Paint(PolygonShape({{cx - 27, cy - 32},
                               {cx + 27, cy - 32},
                               {cx + 22, cy - 6},
                               {cx + 8, cy + 10},
                               {cx - 8, cy + 10},
                               {cx - 22, cy - 6}}),
                 LinearShader(cx - 27, 0, cx + 27, 0, shine));
    // Centred on the bowl's top edge and just as wide, this dark ellipse reads as the open mouth.
    canvas.Paint(EllipseShape(cx, cy - 32, 27, 5), metal.dark);
    // The cup has no ribbon, so the star carries the kind's colour.
    canvas.Paint(MakeStar(cx, cy - 12, 11, 4.5, 5, 0.0), kRibbons[kind]);
}

void AwardMedal::PaintRosette(PictureCanvas& canvas, double cx, double cy) const
{
    // Here the ribbon hangs down: its top is hidden by the rosette and the tails show below.
    PaintRibbon(canvas, cx, cy + 4, cy + 42);
    PaintScallops(canvas, cx, cy - 2, 34, kRibbons[kind]);
    // The paler layer is 5 smaller and uses the same wave angles, so its pleats line up with those
    // behind.
    PaintScallops(canvas, cx, cy - 2, 29, MixColors(kRibbons[kind], 0xFFFFFFFF, 0.35));
    PaintDisc(canvas, cx, cy - 2, 23);
    for (const double dx : {-11.0, 0.0, 11.0})
    {
        // Raises the middle block to form a triangle with the outer two.
        const double dy = dx == 0.0 ? -6.0 : 4.0;
        canvas.Paint(DiamondShape(cx + dx, cy - 2 + dy, 7, 7), kRibbons[kind]);
        canvas.Paint(DiamondShape(cx + dx - 1, cy - 3 + dy, 3, 3), 0xA0FFFFFF);
    }
}

void AwardMedal::PaintHourglass(PictureCanvas& canvas, double cx, double cy) const
{
    PaintRibbon(canvas, cx, cy - 42, cy - 6);
    PaintDisc(canvas, cx, cy + 10, 30);
    // The glass runs from cy - 8 to cy + 28, so its neck at cy + 10 falls on the disc's centre.
    const double top = cy - 8;
    const double bottom = cy + 28;
    PanelPainter::RoundRect(canvas, cx - 14, top - 3, 28, 5, 2, metal.dark);
    PanelPainter::RoundRect(canvas, cx - 14, bottom - 2, 28, 5, 2, metal.dark);
    canvas.Paint(PolygonShape({{cx - 11, top + 2},
                               {cx + 11, top + 2},
                               {cx + 2, cy + 10},
                               {cx + 11, bottom - 2},
                               {cx - 11, bottom - 2},
                               {cx - 2, cy + 10}}),
                 0xE0FFFFFF);
    // Narrower than the glass at each height, leaving a pale margin that reads as the glass wall.
    canvas.Paint(PolygonShape({{cx - 7, top + 6}, {cx + 7, top + 6}, {cx + 1, cy + 9}, {cx - 1, cy + 9}}),
                 PlayPalette::kApricot);
    // The fallen heap, resting on the glass's lower edge.
    canvas.Paint(PolygonShape({{cx, cy + 17}, {cx + 10, bottom - 2}, {cx - 10, bottom - 2}}),
                 PlayPalette::kApricot);
}
