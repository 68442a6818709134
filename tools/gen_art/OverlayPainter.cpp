/*
 * Paints square cells that are cut to a diamond at the end. An overlay is looked up by type in a
 * table that gives its two rim colours, its badge painter and an optional extra; the rim is
 * written first, then the extra, then the badge. The wildcard skips the table and fills its gem
 * pixel by pixel before a glow and a star go over it. Rim and gem share one coordinate system,
 * running from -1 to 1 across the cell, in which |u| + |v| = 1 is the diamond's edge.
 */
#include "tools/gen_art/OverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/BlockPainter.h"
#include "tools/gen_art/BrikOutline.h"
#include "tools/gen_art/BrikTone.h"

namespace
{

const double kCentre = BlockPainter::SIZE / 2.0;
// The badge sits low on the diamond, below the icon's middle.
const double kBadgeX = 36.0;
// 19 below the centre of a 72 pixel cell. The disc reaches towards the lower edges by 19 + 11.5 *
// 1.414, about 35.3 of the 36 available, so it just fits, while its dark outline is trimmed there.
// A lower or larger badge would lose part of its face.
const double kBadgeY = 55.0;
const double kBadgeRadius = 11.5;

// Each badge starts with this: a translucent shadow 1 pixel lower, a dark outline and a disc lit
// from the upper left. It has to come before the symbol, which it would otherwise cover.
void PaintBadgeDisc(PictureCanvas& cell, uint32_t light, uint32_t dark)
{
    cell.Paint(EllipseShape(kBadgeX, kBadgeY + 1.0, kBadgeRadius + 1.5, kBadgeRadius + 1.5), 0x70000000);
    cell.Paint(EllipseShape(kBadgeX, kBadgeY, kBadgeRadius + 1.3, kBadgeRadius + 1.3), 0xFF2A1A10);
    cell.Paint(EllipseShape(kBadgeX, kBadgeY, kBadgeRadius, kBadgeRadius),
               RadialShader(kBadgeX - 4.0, kBadgeY - 5.0, kBadgeRadius * 1.6, {{0.0, light}, {1.0, dark}}));
}

void PaintBomb(PictureCanvas& cell)
{
    PaintBadgeDisc(cell, 0xFFFFB060, 0xFFD03010);
    cell.Paint(EllipseShape(kBadgeX - 1.0, kBadgeY + 1.5, 6.5, 6.5),
               RadialShader(kBadgeX - 3.5, kBadgeY - 1.0, 8.0, {{0.0, 0xFF707080}, {1.0, 0xFF15151E}}));
    cell.Paint(LineShape({kBadgeX + 3.0, kBadgeY - 3.5}, {kBadgeX + 6.0, kBadgeY - 7.0}, 2.0), 0xFFE8D0A0);
    // The spark is centred half a pixel beyond the fuse's end, so it covers the tip.
    cell.Paint(MakeStar(kBadgeX + 6.5, kBadgeY - 7.5, 4.0, 1.5, 6, 0.2), 0xFFFFF060);
}

void PaintBolt(PictureCanvas& cell)
{
    PaintBadgeDisc(cell, 0xFFD8A0FF, 0xFF6020B0);
    const std::vector<ArtPoint> bolt = {
        {kBadgeX + 2.0, kBadgeY - 9.0}, {kBadgeX - 5.0, kBadgeY + 1.0}, {kBadgeX - 0.5, kBadgeY + 1.0},
        {kBadgeX - 2.5, kBadgeY + 9.0}, {kBadgeX + 5.0, kBadgeY - 2.0}, {kBadgeX + 0.5, kBadgeY - 2.0},
    };
    // The outline goes first so that the fill covers whatever part of the line falls inside the
    // bolt.
    BrikOutline::Stroke(cell, bolt, 1.6, 0xFF3A1060);
    cell.Paint(PolygonShape(bolt),
               LinearShader(0, kBadgeY - 9.0, 0, kBadgeY + 9.0, {{0.0, 0xFFFFFFC0}, {1.0, 0xFFFFC020}}));
}

void PaintCoin(PictureCanvas& cell)
{
    PaintBadgeDisc(cell, 0xFFFFF0A0, 0xFFD08A10);
    cell.Paint(RingShape(kBadgeX, kBadgeY, kBadgeRadius - 3.0, kBadgeRadius - 2.0), 0x80A05A00);
    cell.Paint(MakeStar(kBadgeX, kBadgeY + 0.5, 6.5, 2.8, 5, 0.0), 0xFFFFFFF0);
}

void PaintClock(PictureCanvas& cell)
{
    PaintBadgeDisc(cell, 0xFFB0FF90, 0xFF20A030);
    cell.Paint(EllipseShape(kBadgeX, kBadgeY, 8.0, 8.0), 0xFFFFFFF4);
    // Steps of 3 out of 12 leave four ticks, at twelve, three, six and nine. Sine for x and minus
    // cosine for y put angle 0 at the top and turn clockwise, as y grows downwards.
    for (int tick = 0; tick < 12; tick += 3)
    {
        const double angle = tick * 3.14159265358979 / 6.0;
        const ArtPoint outer = {kBadgeX + 7.0 * std::sin(angle), kBadgeY - 7.0 * std::cos(angle)};
        const ArtPoint inner = {kBadgeX + 5.5 * std::sin(angle), kBadgeY - 5.5 * std::cos(angle)};
        cell.Paint(LineShape(inner, outer, 1.2), 0xFF205020);
    }
    cell.Paint(LineShape({kBadgeX, kBadgeY}, {kBadgeX, kBadgeY - 5.5}, 1.5), 0xFF203020);
    cell.Paint(LineShape({kBadgeX, kBadgeY}, {kBadgeX + 4.0, kBadgeY + 1.5}, 1.5), 0xFF203020);
}

void PaintPadlock(PictureCanvas& cell)
{
    PaintBadgeDisc(cell, 0xFFE8EEF4, 0xFF6A7886);
    // A whole ring is enough for the shackle: the lock's body, painted next, hides its lower part.
    cell.Paint(RingShape(kBadgeX, kBadgeY - 2.0, 3.0, 5.0), 0xFF3A4048);
    cell.Paint(RoundRectShape(kBadgeX - 6.5, kBadgeY - 1.5, 13.0, 9.5, 2.0), 0xFF3A2810);
    cell.Paint(RoundRectShape(kBadgeX - 5.5, kBadgeY - 0.5, 11.0, 7.5, 1.5),
               LinearShader(0, kBadgeY - 0.5, 0, kBadgeY + 7.0, {{0.0, 0xFFFFE070}, {1.0, 0xFFC08010}}));
    cell.Paint(EllipseShape(kBadgeX, kBadgeY + 2.5, 1.3, 1.5), 0xFF3A2810);
}

void PaintRivets(PictureCanvas& cell)
{
    // Each rivet is 5.5 from a tip of the diamond. The edges there are about 3.9 from its centre,
    // so the radius of 3.2 fits without being trimmed.
    const ArtPoint tips[] = {{36, 5.5}, {5.5, 36}, {66.5, 36}, {36, 66.5}};
    for (const ArtPoint& tip : tips)
    {
        cell.Paint(EllipseShape(tip.x, tip.y, 3.2, 3.2), 0xFF30363C);
        cell.Paint(EllipseShape(tip.x - 0.5, tip.y - 0.5, 2.2, 2.2),
                   RadialShader(tip.x - 1.2, tip.y - 1.2, 3.0, {{0.0, 0xFFFFFFFF}, {1.0, 0xFF8A96A2}}));
    }
}

// An entry must have a badge, which is called without a check; only the extra may be null.
struct OverlayLook
{
    int type;
    uint32_t rimLight;
    uint32_t rimDark;
    void (*badge)(PictureCanvas& cell);
    void (*extra)(PictureCanvas& cell);
};

const OverlayLook kOverlays[] = {
    {8, 0xFFFFC040, 0xFFD82A10, PaintBomb, nullptr},         // area blast: fiery rim, bomb
    {9, 0xFFE8B8FF, 0xFF7A28E0, PaintBolt, nullptr},         // kind clear: electric rim, bolt
    {11, 0xFFFFF4B0, 0xFFD09010, PaintCoin, nullptr},        // score bonus: gold rim, coin
    {12, 0xFFC8FFB0, 0xFF28B040, PaintClock, nullptr},       // time bonus: green rim, clock
    {13, 0xFFF0F4F8, 0xFF56606A, PaintPadlock, PaintRivets}, // fixed: steel rim, rivets, padlock
};

// The rim: a bevelled band along the edge, lit from the top left, with a
// glow fading in towards the icon.
void PaintRim(PictureCanvas& cell, uint32_t light, uint32_t dark)
{
    for (int y = 0; y < BlockPainter::SIZE; ++y)
    {
        for (int x = 0; x < BlockPainter::SIZE; ++x)
        {
            const double u = (x + 0.5 - kCentre) / kCentre;
            const double v = (y + 0.5 - kCentre) / kCentre;
            // 0 at the centre and 1 on the diamond's edge, so equal values of d run parallel to
            // the edge and one number places band, glow and shading.
            const double d = std::fabs(u) + std::fabs(v);
            const double band = BrikTone::SmoothStep(0.83, 0.87, d);
            const double glow = 0.45 * BrikTone::SmoothStep(0.62, 0.86, d);
            // On the diamond this runs from 0.85 along the top left edge to 0.15 along the bottom
            // right one.
            const double lit = 0.5 - 0.35 * (u + v);
            uint32_t color = MixColors(dark, light, lit);
            color = BrikTone::Darken(color, 0.35 * BrikTone::SmoothStep(0.95, 1.0, d));
            // Brightens only the band's inner edge: strongest at d = 0.87, where the band is
            // complete, and gone by 0.91. The line above darkens the outer edge from 0.95 on, and
            // the two together give the bevel.
            color = BrikTone::Lighten(color, 0.5 * (1.0 - BrikTone::SmoothStep(0.87, 0.91, d)) * band);
            // The larger of the two wins, so the glow, at most 0.45, shows only inside the band.
            // Below d = 0.62 both are 0 and the icon shows through.
            cell.Put(x, y, BrikTone::Fade(color, std::max(band, glow)));
        }
    }
}

} // namespace

// A type that is not in the table paints nothing and reports no error.
void OverlayPainter::Paint(PictureCanvas& cell, int type)
{
    for (const OverlayLook& look : kOverlays)
    {
        if (look.type != type)
        {
            continue;
        }
        PaintRim(cell, look.rimLight, look.rimDark);
        // The extra comes before the badge because they overlap: the bottom rivet spans y 63.3 to
        // 69.7 and the badge's outline reaches 67.8.
        if (look.extra != nullptr)
        {
            look.extra(cell);
        }
        look.badge(cell);
    }
    BlockPainter::ClipToDiamond(cell);
}

void OverlayPainter::PaintWildcard(PictureCanvas& cell)
{
    for (int y = 0; y < BlockPainter::SIZE; ++y)
    {
        for (int x = 0; x < BlockPainter::SIZE; ++x)
        {
            const double u = (x + 0.5 - kCentre) / kCentre;
            const double v = (y + 0.5 - kCentre) / kCentre;
            // Maps the angle round the centre to 0 to 1: about 0.25 at the top, 0.5 at the right,
            // 0.75 at the bottom, with the seam at the left. Pixel centres lie half a pixel off
            // the middle, so u and v are never 0 here.
            const double turn = std::atan2(v, u) / (2.0 * 3.14159265358979) + 0.5;
            const uint32_t hue = BrikTone::Hue(turn);
            cell.Put(x, y,
                     BlockPainter::GemPixel(u, v, BrikTone::Lighten(hue, 0.55), BrikTone::Darken(hue, 0.2)));
        }
    }
    // A white glow, fading to nothing at radius 17, softens the middle, where all the hues crowd
    // together.
    cell.Paint(EllipseShape(kCentre, kCentre, 17.0, 17.0),
               RadialShader(kCentre, kCentre, 17.0, {{0.0, 0xC0FFFFFF}, {1.0, 0x00FFFFFF}}));
    const PolygonShape star = MakeStar(kCentre, kCentre + 0.5, 15.0, 6.5, 5, 0.0);
    cell.Paint(MakeStar(kCentre, kCentre + 1.5, 17.0, 8.0, 5, 0.0), 0x90401060);
    cell.Paint(star,
               RadialShader(kCentre - 3.0, kCentre - 4.0, 16.0, {{0.0, 0xFFFFFFFF}, {1.0, 0xFFFFE890}}));
    BlockPainter::ClipToDiamond(cell);
}
