/*
 * Paints white sprites whose shape lies in the alpha alone. One loop fills the cell from a
 * function of the distance to the centre, and each sprite hands it a different curve; the star
 * then gets a solid shape on top.
 */
#include "tools/gen_art/ParticleSprites.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/BrikTone.h"

namespace
{

// The middle of a 48 pixel cell; in another size the sprites would sit off centre.
const double kCentre = 24.0;

double StarHalo(double distance)
{
    return 0.5 * (1.0 - BrikTone::SmoothStep(0.0, 16.0, distance));
}

double Glow(double distance)
{
    return 1.0 - BrikTone::SmoothStep(0.0, 23.0, distance);
}

// A soft line round the centre at radius 18, clear from radius 23 on.
double Ring(double distance)
{
    // Full within 1.5 of radius 18 and gone 5 away from it. At distance 20 the line is about 0.86,
    // and squaring brings it to 0.73 for a softer edge.
    const double line = std::clamp(1.0 - (std::fabs(distance - 18.0) - 1.5) / 3.5, 0.0, 1.0);
    return line * line;
}

// White everywhere, its alpha from the distance to the centre.
void PaintRound(PictureCanvas& cell, double (*alphaAt)(double distance))
{
    for (int y = 0; y < cell.Height(); ++y)
    {
        for (int x = 0; x < cell.Width(); ++x)
        {
            const double distance = std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre);
            cell.Put(x, y, BrikTone::Fade(0xFFFFFFFF, alphaAt(distance)));
        }
    }
}

} // namespace

void ParticleSprites::PaintStar(PictureCanvas& cell)
{
    // The halo writes the whole cell, so it has to come before the star.
    PaintRound(cell, StarHalo);
    cell.Paint(
        MakeStar(kCentre, kCentre + 1.0, 20.0, 8.5, 5, 0.0),
        RadialShader(kCentre, kCentre, 20.0, {{0.0, 0xFFFFFFFF}, {0.55, 0xFFFFFFFF}, {1.0, 0xB0FFFFFF}}));
}

void ParticleSprites::PaintGlow(PictureCanvas& cell)
{
    PaintRound(cell, Glow);
}

void ParticleSprites::PaintRing(PictureCanvas& cell)
{
    PaintRound(cell, Ring);
}
