/*
 * Paints the light effects laid over blocks. Glints and arrows are stacked shapes, painted from
 * the bottom one up; the hint ring and the glow turn each pixel's DiamondDistance into an alpha.
 * No state is kept between calls, so the frames and cells can be painted in any order.
 */
#include "tools/gen_art/BlockEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/BrikOutline.h"
#include "tools/gen_art/BrikTone.h"

namespace
{

struct Glint
{
    double x;
    double y;
    double reach; // the star's arm length at full size
    int firstFrame;
};

// Glints taking turns: each grows and fades over five of the six frames.
const Glint kGlints[] = {
    {21.0, 20.0, 18.0, 0}, {51.0, 27.0, 15.0, 2}, {30.0, 51.0, 16.0, 4},
    {54.0, 53.0, 10.0, 1}, {13.0, 40.0, 9.0, 3},  {40.0, 10.0, 8.0, 5},
};
// Indexed by the frames since the glint's first one; the closing 0.0 is its rest. The six first
// frames all differ, so exactly one glint is out in each frame.
const double kGlintSizes[BlockEffects::SPARKLE_FRAMES] = {0.35, 0.8, 1.0, 0.55, 0.2, 0.0};

void PaintGlint(PictureCanvas& cell, const Glint& glint, double size)
{
    if (size <= 0.0)
    {
        return;
    }
    const double reach = glint.reach * size;
    cell.Paint(EllipseShape(glint.x, glint.y, reach * 0.7, reach * 0.7),
               RadialShader(glint.x, glint.y, reach * 0.7, {{0.0, 0xA0FFF4C0}, {1.0, 0x00FFE080}}));
    cell.Paint(
        MakeStar(glint.x, glint.y, reach, reach * 0.16, 4, 0.0),
        RadialShader(glint.x, glint.y, reach, {{0.0, 0xFFFFFFFF}, {0.6, 0xFFFFF4B0}, {1.0, 0x80FFE070}}));
    cell.Paint(MakeStar(glint.x, glint.y, reach * 0.45, reach * 0.1, 4, 0.785398), 0xD0FFFFFF);
}

// Alpha of a soft line at `distance` from its core, `core` wide at full
// strength and fading over `halo`.
double SoftLine(double distance, double core, double halo)
{
    const double off = std::fabs(distance);
    return off <= core ? 1.0 : std::max(0.0, 1.0 - (off - core) / halo);
}

// The pixel centre's horizontal and vertical offsets added up, which is constant along a diamond's
// edge. A step of 1 here is about 0.71 pixels measured square to that edge.
double DiamondDistance(int x, int y, double centre)
{
    return std::fabs(x + 0.5 - centre) + std::fabs(y + 0.5 - centre);
}

} // namespace

void BlockEffects::PaintSparkle(PictureCanvas& cell, int frame)
{
    for (const Glint& glint : kGlints)
    {
        // Adding SPARKLE_FRAMES keeps the index from going negative: frame 0 with first frame 4
        // gives (0 - 4 + 6) % 6 = 2, full size.
        PaintGlint(cell, glint, kGlintSizes[(frame - glint.firstFrame + SPARKLE_FRAMES) % SPARKLE_FRAMES]);
    }
}

void BlockEffects::PaintHint(PictureCanvas& cell)
{
    const double centre = cell.Width() / 2.0;
    for (int y = 0; y < cell.Height(); ++y)
    {
        for (int x = 0; x < cell.Width(); ++x)
        {
            // The ring's core lies 2 pixels outside the block's edge at 36.
            const double off = DiamondDistance(x, y, centre) - 38.8;
            const double core = SoftLine(off, 2.0, 1.4);
            // In an 88 pixel cell the centre is 44 and the halo ends at 38.8 + 4.2 = 43, just
            // inside the cell's sides.
            const double halo = SoftLine(off, 0.0, 4.2) * 0.55;
            const uint32_t color = MixColors(0xFFFFB420, 0xFFFFFAD0, core);
            cell.Put(x, y, BrikTone::Fade(color, std::max(core, halo)));
        }
    }
}

void BlockEffects::PaintGlow(PictureCanvas& cell)
{
    const double centre = cell.Width() / 2.0;
    for (int y = 0; y < cell.Height(); ++y)
    {
        for (int x = 0; x < cell.Width(); ++x)
        {
            const double d = DiamondDistance(x, y, centre) / centre;
            const double light = 0.12 + 0.38 * BrikTone::SmoothStep(0.45, 0.97, d);
            cell.Put(x, y, BrikTone::Fade(0xFFFFFCE8, light * (1.0 - BrikTone::SmoothStep(0.97, 1.0, d))));
        }
    }
}

void BlockEffects::PaintArrow(PictureCanvas& cell, bool right)
{
    const double c = cell.Width() / 2.0;
    // Pointing right, then turned to point down the diagonal.
    const std::vector<ArtPoint> arrow = {
        {c - 9.5, c - 2.8}, {c + 1.0, c - 2.8}, {c + 1.0, c - 8.0}, {c + 10.0, c},
        {c + 1.0, c + 8.0}, {c + 1.0, c + 2.8}, {c - 9.5, c + 2.8},
    };
    // With y running down, a positive angle turns clockwise, so the tip at (c + 10, c) goes to
    // about (c + 7.1, c + 7.1).
    std::vector<ArtPoint> turned = BrikOutline::Turned(arrow, c, c, 3.14159265358979 / 4.0);
    if (!right)
    {
        turned = BrikOutline::Mirrored(turned, c);
    }
    // Stroked before the fill, which covers the inner half of the line and leaves about 1.3 pixels
    // of it as a rim.
    BrikOutline::Stroke(cell, turned, 2.6, 0xFF5A2A00);
    cell.Paint(PolygonShape(turned),
               LinearShader(c - 8.0, c - 8.0, c + 8.0, c + 8.0, {{0.0, 0xFFFFF6A0}, {1.0, 0xFFFFA010}}));
}
