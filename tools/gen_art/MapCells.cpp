/*
 * Paints the map's markers, selection rings and scroll arrows, one to a canvas. The next and done
 * markers share one pin and add their own sign; the two rings and the two arrows likewise share a
 * painter that takes the size or the direction. Markers are centred on the cell's width but use
 * fixed rows, so a change of cell height does not move them.
 */
#include "tools/gen_art/MapCells.h"

#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/BrikOutline.h"

namespace
{

// A map pin: a round head over a point at (x, tipY), lit from the top left.
void PaintPin(PictureCanvas& cell, double x, double tipY, uint32_t light, uint32_t dark)
{
    // A tip at row 35 puts the head's centre at row 15, where the star and the tick of the markers
    // are placed.
    const double headY = tipY - 20.0;
    const std::vector<ArtPoint> point = {{x - 8.0, headY + 4.0}, {x + 8.0, headY + 4.0}, {x, tipY}};
    cell.Paint(EllipseShape(x + 2.0, tipY - 1.0, 7.0, 2.2), 0x50000000);
    // The outlines of point and head both go down before either fill, so no dark line is left
    // where the two meet.
    BrikOutline::Stroke(cell, point, 2.4, 0xFF2A1010);
    cell.Paint(EllipseShape(x, headY, 11.2, 11.2), 0xFF2A1010);
    cell.Paint(PolygonShape(point), LinearShader(x - 8.0, 0, x + 8.0, 0, {{0.0, light}, {1.0, dark}}));
    cell.Paint(EllipseShape(x, headY, 10.0, 10.0),
               RadialShader(x - 3.5, headY - 4.0, 14.0, {{0.0, light}, {1.0, dark}}));
    cell.Paint(EllipseShape(x - 3.5, headY - 4.5, 3.5, 2.2), 0x90FFFFFF);
}

void PaintRing(PictureCanvas& cell, double width, double height)
{
    const double left = 5.0;
    const double top = 6.0;
    // A soft glow on both sides of a bright line.
    cell.Paint(RoundRectShape(left - 2.5, top - 2.5, width + 5.0, height + 5.0, 10.0), 0x50FFFFFF);
    // Erasing the middle turns the filled shape into a band 5 pixels wide and leaves the inside
    // clear for the button below.
    cell.Erase(RoundRectShape(left + 2.5, top + 2.5, width - 5.0, height - 5.0, 5.0));
    // The bright line gets its own canvas because its erase would otherwise take the inner half of
    // the glow with it. It runs from 4 to 6.5 pixels on the left, in the middle of the glow's 2.5
    // to 7.5.
    PictureCanvas line(cell.Width(), cell.Height(), 0);
    line.Paint(RoundRectShape(left - 1.0, top - 1.0, width + 2.0, height + 2.0, 9.0), 0xFFFFFBEA);
    line.Erase(RoundRectShape(left + 1.5, top + 1.5, width - 3.0, height - 3.0, 6.0));
    cell.Draw(line, 0, 0);
}

void PaintBigArrow(PictureCanvas& cell, bool right)
{
    const double y = 18.0;
    std::vector<ArtPoint> arrow = {
        {4.0, y - 6.0},   {40.0, y - 6.0}, {40.0, y - 14.0}, {62.0, y},
        {40.0, y + 14.0}, {40.0, y + 6.0}, {4.0, y + 6.0},
    };
    if (!right)
    {
        // Mirroring comes before the shadow is made, so the shadow falls to the lower right for
        // both arrows.
        arrow = BrikOutline::Mirrored(arrow, cell.Width() / 2.0);
    }
    std::vector<ArtPoint> shadow;
    for (const ArtPoint& p : arrow)
    {
        shadow.push_back({p.x + 1.5, p.y + 2.5});
    }
    cell.Paint(PolygonShape(shadow), 0x60000000);
    BrikOutline::Stroke(cell, arrow, 2.6, 0xFF4A2000);
    cell.Paint(PolygonShape(arrow), LinearShader(0, y - 14.0, 0, y + 14.0,
                                                 {{0.0, 0xFFFFF8B0}, {0.5, 0xFFFFC830}, {1.0, 0xFFE07808}}));
}

} // namespace

void MapCells::PaintNextMarker(PictureCanvas& cell)
{
    const double x = cell.Width() / 2.0;
    // The halo goes behind the pin and fades to fully clear 17 pixels from its centre, so its
    // sides have no hard edge.
    cell.Paint(EllipseShape(x, 15.0, 17.0, 14.5),
               RadialShader(x, 15.0, 17.0, {{0.0, 0xF0FFF080}, {0.6, 0xA0FFD040}, {1.0, 0x00FFC000}}));
    PaintPin(cell, x, 35.0, 0xFFFF8A70, 0xFFC01818);
    cell.Paint(MakeStar(x, 15.5, 6.5, 2.8, 5, 0.0), 0xFFFFF6C0);
}

void MapCells::PaintDoneMarker(PictureCanvas& cell)
{
    const double x = cell.Width() / 2.0;
    PaintPin(cell, x, 35.0, 0xFF9CF078, 0xFF1E8A28);
    // The strokes share the point (x - 1, 18.5), which joins them into one tick.
    cell.Paint(LineShape({x - 4.5, 15.0}, {x - 1.0, 18.5}, 2.6), 0xFFFFFFFF);
    cell.Paint(LineShape({x - 1.0, 18.5}, {x + 5.0, 10.5}, 2.6), 0xFFFFFFFF);
}

void MapCells::PaintLockedMarker(PictureCanvas& cell)
{
    const double x = cell.Width() / 2.0;
    cell.Paint(EllipseShape(x + 1.5, 34.0, 11.0, 2.5), 0x50000000);
    // The rings are whole circles; the lock's body, painted next from row 15 down, hides their
    // lower part and leaves an arch.
    cell.Paint(RingShape(x, 14.0, 5.0, 9.0), 0xFF2A2A30);
    cell.Paint(RingShape(x, 14.0, 6.2, 7.8), 0xFFB8C0C8);
    cell.Paint(RoundRectShape(x - 12.0, 15.0, 24.0, 18.0, 3.5), 0xFF2A2A30);
    cell.Paint(RoundRectShape(x - 10.5, 16.5, 21.0, 15.0, 2.5),
               LinearShader(0, 16.5, 0, 31.5, {{0.0, 0xFFDCE2E8}, {1.0, 0xFF7A8490}}));
    cell.Paint(EllipseShape(x, 22.0, 2.4, 2.4), 0xFF2A2A30);
    cell.Paint(LineShape({x, 22.0}, {x, 27.5}, 2.0), 0xFF2A2A30);
}

void MapCells::PaintPortraitFrame(PictureCanvas& cell)
{
    // Six pixels wider and higher than a 53 x 28 portrait button, which leaves 3 pixels around it
    // when centred.
    PaintRing(cell, 59.0, 34.0);
}

void MapCells::PaintLandscapeFrame(PictureCanvas& cell)
{
    // The same margin of 3 pixels around a 70 x 21 landscape button.
    PaintRing(cell, 76.0, 27.0);
}

void MapCells::PaintArrowRight(PictureCanvas& cell)
{
    PaintBigArrow(cell, true);
}

void MapCells::PaintArrowLeft(PictureCanvas& cell)
{
    PaintBigArrow(cell, false);
}
