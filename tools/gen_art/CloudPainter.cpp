/*
 * Builds a cloud from overlapping circles in two passes, a see-through blue one set 5 units lower
 * and then a white one. Offsets and radii share the scale, so the shape stays the same at any
 * size.
 */
#include "tools/gen_art/CloudPainter.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shape.h"

namespace
{

// Puffs as offsets and radii of a cloud at scale 1.
struct Puff
{
    double dx, dy, radius;
};
const Puff kPuffs[] = {{-38, 6, 20}, {-14, -8, 28}, {16, -14, 32}, {44, 2, 22}, {4, 10, 24}};

} // namespace

void CloudPainter::Draw(PictureCanvas& canvas, const CloudSpot& spot)
{
    for (const Puff& puff : kPuffs)
    {
        canvas.Paint(EllipseShape(spot.x + puff.dx * spot.scale, spot.y + (puff.dy + 5) * spot.scale,
                                  puff.radius * spot.scale, puff.radius * spot.scale),
                     0x50507AB0);
    }
    // A second loop keeps a puff's blue shade from landing on the white of its neighbour.
    for (const Puff& puff : kPuffs)
    {
        canvas.Paint(EllipseShape(spot.x + puff.dx * spot.scale, spot.y + puff.dy * spot.scale,
                                  puff.radius * spot.scale, puff.radius * spot.scale),
                     0xFFFFFFFF);
    }
}
