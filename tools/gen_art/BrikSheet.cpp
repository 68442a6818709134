#include "tools/gen_art/BrikSheet.h"

#include "tools/art/PictureCanvas.h"
#include "tools/gen_art/BlockPainter.h"

namespace
{

// Where the game cuts each picture from the sheet. Every cell is painted on
// a canvas of its own size and copied in, so nothing spills out of it; the
// rest of the sheet stays clear.
struct SheetCell
{
    int x;
    int y;
    int width;
    int height;
    void (*paint)(PictureCanvas& cell);
};

const SheetCell kCells[] = {
    {72, 216, 72, 72, BlockPainter::PaintStone},
};

void PaintCell(PictureCanvas& canvas, const SheetCell& place)
{
    PictureCanvas cell(place.width, place.height, 0);
    place.paint(cell);
    canvas.Copy(cell, 0, 0, place.width, place.height, place.x, place.y);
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
        if (!blocks.PaintKind(kind, cell, error))
        {
            return false;
        }
        canvas.Copy(cell, 0, 0, size, size, (kind % 2) * size, (kind / 2) * size);
    }
    return true;
}

} // namespace

bool BrikSheet::Draw(PictureCanvas& canvas, std::string* error)
{
    if (!PaintKinds(canvas, error))
    {
        return false;
    }
    for (const SheetCell& place : kCells)
    {
        PaintCell(canvas, place);
    }
    return true;
}
