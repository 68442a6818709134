/*
 * Assembles the sheet from small canvases, each painted on its own and then copied to a fixed
 * place. Draw starts with the emoji blocks, the one step that can fail, then adds the sparkles,
 * the kCells table and the special overlays. That order settles which picture is copied last where
 * places overlap. The canvas must reach 512 x 512, where the last sparkle frame ends.
 */
#include "tools/gen_art/BrikSheet.h"

#include "tools/art/PictureCanvas.h"
#include "tools/gen_art/BlockEffects.h"
#include "tools/gen_art/BlockPainter.h"
#include "tools/gen_art/InterfaceCells.h"
#include "tools/gen_art/MapCells.h"
#include "tools/gen_art/OverlayPainter.h"
#include "tools/gen_art/ParticleSprites.h"

namespace
{

// Where the game cuts each picture from the sheet. Every cell is painted on
// a canvas of its own size and copied in, so nothing spills out of it and
// the rest of the sheet stays clear.
struct SheetCell
{
    int x;
    int y;
    int width;
    int height;
    // A plain function pointer, so it takes static painters whose one argument is the cell.
    // PaintArrow has a second argument and goes in through its two wrappers.
    void (*paint)(PictureCanvas& cell);
};

// Order matters within the table too: the first two markers start at y = 360 and are 38 tall, so
// they share row 397 with the portrait frame, which is copied later.
const SheetCell kCells[] = {
    {72, 216, 72, 72, BlockPainter::PaintStone}, // kind 7 and the blocked cell's overlay
    {72, 288, 72, 72, OverlayPainter::PaintWildcard},
    {288, 0, 88, 88, BlockEffects::PaintHint},
    {288, 89, 68, 68, BlockEffects::PaintGlow},
    {376, 0, 27, 27, BlockEffects::PaintRightArrow},
    {403, 0, 27, 27, BlockEffects::PaintLeftArrow},
    {219, 404, 37, 49, InterfaceCells::PaintCursor},
    {320, 158, 188, 208, InterfaceCells::PaintFrame0},
    {176, 190, 32, 40, InterfaceCells::PaintFrame1},
    {424, 31, 88, 80, InterfaceCells::PaintFrame2},
    {106, 454, 34, 38, InterfaceCells::PaintButton},
    {141, 454, 34, 38, InterfaceCells::PaintButtonHovered},
    {254, 454, 34, 38, InterfaceCells::PaintButtonPressed},
    {176, 454, 30, 38, InterfaceCells::PaintField}, // also the empty check box
    {211, 454, 10, 38, InterfaceCells::PaintCaret},
    {221, 454, 30, 38, InterfaceCells::PaintChecked},
    {0, 360, 42, 38, MapCells::PaintNextMarker},
    {42, 360, 42, 38, MapCells::PaintDoneMarker},
    {84, 360, 34, 38, MapCells::PaintLockedMarker},
    {7, 397, 70, 44, MapCells::PaintPortraitFrame},
    {7, 441, 95, 38, MapCells::PaintLandscapeFrame},
    {119, 360, 67, 38, MapCells::PaintArrowRight},
    {187, 360, 67, 38, MapCells::PaintArrowLeft},
    {144, 0, 48, 48, ParticleSprites::PaintStar},
    {192, 0, 48, 48, ParticleSprites::PaintGlow},
    {240, 0, 48, 48, ParticleSprites::PaintRing},
};

// The special blocks' overlays, by type, painted last: where a cell shares
// pixels with an unused frame style, the overlay wins.
struct OverlayCell
{
    int x;
    int y;
    int type;
};

// The overlay at (144, 216) covers rows 216 to 229 of the frame cell at (176, 190).
const OverlayCell kOverlays[] = {
    {144, 216, 8}, {0, 288, 9}, {216, 288, 11}, {144, 288, 12}, {216, 216, 13},
};

void CopyCell(PictureCanvas& canvas, const PictureCanvas& cell, int x, int y)
{
    canvas.Copy(cell, 0, 0, cell.Width(), cell.Height(), x, y);
}

bool PaintKinds(PictureCanvas& canvas, std::string* error)
{
    BlockPainter blocks;
    if (!blocks.Open(error))
    {
        return false;
    }
    const int size = BlockPainter::SIZE;
    for (int kind = 0; kind < BlockPainter::KIND_COUNT; ++kind)
    {
        PictureCanvas cell(size, size, 0);
        // Kinds copied before a failure stay on the canvas, so after a false result the sheet may
        // be partly filled.
        if (!blocks.PaintKind(kind, cell, error))
        {
            return false;
        }
        // Two columns, filled row by row: kind 5 goes to (72, 144).
        CopyCell(canvas, cell, (kind % 2) * size, (kind / 2) * size);
    }
    return true;
}

void PaintSparkles(PictureCanvas& canvas)
{
    const int size = BlockPainter::SIZE;
    for (int frame = 0; frame < BlockEffects::SPARKLE_FRAMES; ++frame)
    {
        PictureCanvas cell(size, size, 0);
        BlockEffects::PaintSparkle(cell, frame);
        // Three frames to a row from (296, 368): frame 4 goes to (368, 440).
        CopyCell(canvas, cell, 296 + (frame % 3) * size, 368 + (frame / 3) * size);
    }
}

} // namespace

bool BrikSheet::Draw(PictureCanvas& canvas, std::string* error)
{
    if (!PaintKinds(canvas, error))
    {
        return false;
    }
    PaintSparkles(canvas);
    for (const SheetCell& place : kCells)
    {
        // A fresh clear cell for each entry keeps one picture's pixels out of the next.
        PictureCanvas cell(place.width, place.height, 0);
        place.paint(cell);
        CopyCell(canvas, cell, place.x, place.y);
    }
    for (const OverlayCell& place : kOverlays)
    {
        PictureCanvas cell(BlockPainter::SIZE, BlockPainter::SIZE, 0);
        OverlayPainter::Paint(cell, place.type);
        CopyCell(canvas, cell, place.x, place.y);
    }
    return true;
}
