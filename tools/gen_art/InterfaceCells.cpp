/*
 * Paints the interface skin, one piece to a canvas, with coordinates counted from that canvas's
 * own corner. The frames and the buttons are sets of colours and measures handed to one shared
 * painter per kind, so a change of shape there reaches the whole group. The ticked box is the edit
 * field with a mark on top, which keeps the two boxes identical underneath. Pieces are built from
 * back to front: dark edge, then face, then light.
 */
#include "tools/gen_art/InterfaceCells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/BevelPanel.h"
#include "tools/gen_art/BrikOutline.h"
#include "tools/gen_art/BrikTone.h"

namespace
{

// Dialogs: a deep blue inside, where the light lettering reads, in a gold
// frame; the other two styles smaller cuts of the same look.
const PanelLook kDialogFrame = {20.0, 2.0, 9.0, 0xFFFFD860, 0xFFA86A10, 0xFF5A88D0, 0xFF1E3A72, 5.0, 7.0};
const PanelLook kSmallFrame = {5.0, 1.0, 3.0, 0xFFFFD860, 0xFFA86A10, 0xFF5A88D0, 0xFF1E3A72, 0.0, 0.0};
const PanelLook kTipFrame = {12.0, 1.5, 5.0, 0xFFF4FAFF, 0xFF7890B0, 0xFF78D0E0, 0xFF17506A, 3.0, 0.0};

// Orange buttons stand out on the blue dialogs; white-gold lettering with
// its dark outline reads on all three.
struct ButtonLook
{
    uint32_t top;
    uint32_t bottom;
    double gloss;
    double sink; // pixels the face moves down when pressed
};

const ButtonLook kNormal = {0xFFFFB040, 0xFFD8520C, 0.45, 0.0};
const ButtonLook kHovered = {0xFFFFE070, 0xFFF07818, 0.6, 0.0};
// The gradient runs from dark to light, the reverse of the other two, and with less gloss the face
// looks pushed in.
const ButtonLook kPressed = {0xFFC84808, 0xFFF08828, 0.15, 1.0};

// Gem studs where the dialog frame's corners turn.
void PaintCornerStuds(PictureCanvas& cell, const PanelLook& look)
{
    // On a rounded corner the middle of the arc lies about 0.29 of the radius in from both sides,
    // since 1 - 1/sqrt(2) is 0.293; a radius of 20 gives 5.8. The rest moves the stud from the
    // outer edge into the band.
    const double inset = look.outline + look.band * 0.35 + look.radius * 0.29;
    // The right and bottom studs also step back by the shadow's width, to match the inset at the
    // top left.
    const double right = cell.Width() - look.shadow - inset;
    const double bottom = cell.Height() - look.shadow - inset;
    const ArtPoint corners[] = {{inset, inset}, {right, inset}, {inset, bottom}, {right, bottom}};
    for (const ArtPoint& at : corners)
    {
        cell.Paint(EllipseShape(at.x, at.y + 0.5, 4.6, 4.6), 0x90000000);
        cell.Paint(EllipseShape(at.x, at.y, 4.0, 4.0),
                   RadialShader(at.x - 1.5, at.y - 1.5, 5.0,
                                {{0.0, 0xFFFFD0E0}, {0.5, 0xFFE02050}, {1.0, 0xFF700020}}));
    }
}

void PaintButtonState(PictureCanvas& cell, const ButtonLook& look)
{
    const double left = 1.0;
    // Top and bottom move together, so the face keeps its height. In a 38 pixel cell it spans 1 to
    // 36 at rest and 2 to 37 when pressed.
    const double top = 1.0 + look.sink;
    const double right = cell.Width() - 1.0;
    const double bottom = cell.Height() - 2.0 + look.sink;
    // Taking the sink off again holds the shadow's top at 2.5 while the face moves down.
    cell.Paint(RoundRectShape(left, top + 1.5 - look.sink, right - left, bottom - top + look.sink, 12.0),
               0x60000000);
    cell.Paint(RoundRectShape(left, top, right - left, bottom - top, 12.0), 0xFF4A1C04);
    // The inset of 1.5 leaves the dark shape showing as a rim, and the corner radius shrinks by
    // the same amount to keep that rim even.
    cell.Paint(RoundRectShape(left + 1.5, top + 1.5, right - left - 3.0, bottom - top - 3.0, 10.5),
               LinearShader(0, top, 0, bottom, {{0.0, look.top}, {1.0, look.bottom}}));
    cell.Paint(RoundRectShape(left + 3.5, top + 3.0, right - left - 7.0, (bottom - top) * 0.42, 8.0),
               BrikTone::Fade(0xFFFFFFFF, look.gloss));
}

} // namespace

void InterfaceCells::PaintCursor(PictureCanvas& cell)
{
    // Runs from the tip down the left edge, round the tail and back along the right barb. The tip
    // is at the centre of the top left pixel, and other code may rely on it as the point that
    // clicks.
    const std::vector<ArtPoint> arrow = {
        {0.5, 0.5}, {0.5, 36.0}, {9.5, 28.5}, {16.5, 44.0}, {23.0, 41.0}, {16.0, 26.0}, {27.5, 26.0},
    };
    std::vector<ArtPoint> shadow;
    for (const ArtPoint& p : arrow)
    {
        shadow.push_back({p.x + 2.5, p.y + 3.0});
    }
    cell.Paint(PolygonShape(shadow), 0x50000000);
    // The fill follows the outline and covers whatever part of the stroke falls inside the arrow.
    BrikOutline::Stroke(cell, arrow, 2.6, 0xFF2A1404);
    cell.Paint(PolygonShape(arrow),
               LinearShader(0, 0, 18, 40, {{0.0, 0xFFFFFFFF}, {0.45, 0xFFFFE48A}, {1.0, 0xFFFF9420}}));
}

void InterfaceCells::PaintFrame0(PictureCanvas& cell)
{
    BevelPanel::Paint(cell, kDialogFrame);
    PaintCornerStuds(cell, kDialogFrame);
}

void InterfaceCells::PaintFrame1(PictureCanvas& cell)
{
    BevelPanel::Paint(cell, kSmallFrame);
}

void InterfaceCells::PaintFrame2(PictureCanvas& cell)
{
    BevelPanel::Paint(cell, kTipFrame);
}

void InterfaceCells::PaintButton(PictureCanvas& cell)
{
    PaintButtonState(cell, kNormal);
}

void InterfaceCells::PaintButtonHovered(PictureCanvas& cell)
{
    PaintButtonState(cell, kHovered);
}

void InterfaceCells::PaintButtonPressed(PictureCanvas& cell)
{
    PaintButtonState(cell, kPressed);
}

void InterfaceCells::PaintField(PictureCanvas& cell)
{
    // Three nested shapes: a dark edge, a light line and the sunken inside, darkest at the top.
    // The width follows the cell, but the rows are fixed and suit a height of 38.
    cell.Paint(RoundRectShape(0.5, 3.5, cell.Width() - 1.0, 31.0, 7.0), 0xFF0A1428);
    cell.Paint(RoundRectShape(1.5, 4.5, cell.Width() - 3.0, 29.0, 6.0), 0xFF9CC4F0);
    cell.Paint(RoundRectShape(3.0, 6.0, cell.Width() - 6.0, 26.0, 4.5),
               LinearShader(0, 6.0, 0, 32.0, {{0.0, 0xFF050C1C}, {0.3, 0xFF10244A}, {1.0, 0xFF183468}}));
}

void InterfaceCells::PaintChecked(PictureCanvas& cell)
{
    PaintField(cell);
    const std::vector<ArtPoint> tick = {{7.0, 19.0}, {13.0, 26.0}, {24.0, 10.0}};
    const uint32_t colors[] = {0xFF0A2A08, 0xFF70F050};
    const double widths[] = {6.0, 3.4};
    // Both strokes are laid dark and wide first, then green and narrow, leaving a 1.3 pixel edge.
    // Finishing one stroke before the other would draw a dark line across the bend.
    for (int pass = 0; pass < 2; ++pass)
    {
        cell.Paint(LineShape(tick[0], tick[1], widths[pass]), colors[pass]);
        cell.Paint(LineShape(tick[1], tick[2], widths[pass]), colors[pass]);
    }
}

void InterfaceCells::PaintCaret(PictureCanvas& cell)
{
    // The bright bar inside is one pixel smaller on all sides, so a dark edge remains around it.
    cell.Paint(RoundRectShape(2.0, 6.0, 5.0, 26.0, 2.0), 0xFF1C1030);
    cell.Paint(RoundRectShape(3.0, 7.0, 3.0, 24.0, 1.5),
               LinearShader(0, 7.0, 0, 31.0, {{0.0, 0xFFFFFFFF}, {1.0, 0xFFFFD27A}}));
}
