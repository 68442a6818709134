/*
 * Turns a BlockLook into cells of the block sheet in two separate passes. Draw pushes the kind's
 * sprite, then the type's overlay, then the sparkle, all at the same box; DrawOver adds the marks,
 * and the caller runs it after Draw has been done for the whole board.
 */
#include "tools/contentview/BlockPainter.h"

#include "engine/layer/znLayer.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// The overlay cell of each special type 8-14.
struct Overlay
{
    int type;
    int x;
    int y;
};

// The cell of type 14 is also the one Draw works out for kind 7.
const Overlay kOverlays[] = {
    {8, 144, 216}, {9, 0, 288}, {10, 72, 288}, {11, 216, 288}, {12, 144, 288}, {13, 216, 216}, {14, 72, 216},
};

const float kQuarterTurn = 1.5707964f;

// Types whose kind sprite stays hidden: the wildcard and the blocked cell.
bool HidesKind(int type)
{
    return type == 10 || type == 14;
}

} // namespace

bool BlockPainter::OverlayCell(int type, int& srcX, int& srcY)
{
    // A type that is not listed, such as 0 to 7, leaves srcX and srcY untouched.
    for (const Overlay& overlay : kOverlays)
    {
        if (overlay.type == type)
        {
            srcX = overlay.x;
            srcY = overlay.y;
            return true;
        }
    }
    return false;
}

void BlockPainter::Draw(znLayer& layer, znImage* sheet, const BlockLook& look, int x, int y, float alpha)
{
    if (sheet == nullptr)
    {
        return;
    }
    // Kinds lie two to a row on the sheet: kind 5 is at x 72, y 144.
    const int kindX = (look.kind % 2) * SIZE;
    const int kindY = (look.kind / 2) * SIZE;
    if (!HidesKind(look.type) && look.small)
    {
        // Placed by the middle of the box, so the block shrinks to 54 pixels around its centre.
        layer.PushScaled(sheet, kindX, kindY, SIZE, SIZE, x + SIZE / 2, y + SIZE / 2, alpha,
                         PageDrawing::WHITE, 0.75f, 0.75f);
    }
    else if (!HidesKind(look.type))
    {
        layer.Push(sheet, kindX, kindY, SIZE, SIZE, x, y, alpha, PageDrawing::WHITE);
    }
    int overlayX = 0;
    int overlayY = 0;
    if (OverlayCell(look.type, overlayX, overlayY))
    {
        layer.Push(sheet, overlayX, overlayY, SIZE, SIZE, x, y, alpha, PageDrawing::WHITE);
    }
    if (look.sparkleFrame >= 0)
    {
        // Frames lie three to a row: frame 5 comes from (440, 440) and is turned once by a
        // quarter.
        const int frame = look.sparkleFrame;
        layer.PushRotated(sheet, 296 + (frame % 3) * SIZE, 368 + (frame / 3) * SIZE, SIZE, SIZE, x + SIZE / 2,
                          y + SIZE / 2, alpha, PageDrawing::WHITE, 1.0f, float(frame % 4) * kQuarterTurn);
    }
}

void BlockPainter::DrawOver(znLayer& layer, znImage* sheet, const BlockLook& look, int x, int y, float alpha)
{
    if (look.hint)
    {
        // The 88-pixel frame stands out 8 pixels on each side of the 72-pixel box.
        PageDrawing::Cell(layer, sheet, 288, 0, 88, 88, x - 8, y - 8, alpha);
    }
    if (look.glow)
    {
        PageDrawing::Cell(layer, sheet, 288, 89, 68, 68, x + 2, y + 2, alpha);
    }
    if (look.leftArrow)
    {
        // The arrows meet at the middle: this one spans x + 9 to x + 36, the right one x + 36 to x
        // + 63.
        PageDrawing::Cell(layer, sheet, 403, 0, 27, 27, x + 9, y + 36, alpha);
    }
    if (look.rightArrow)
    {
        PageDrawing::Cell(layer, sheet, 376, 0, 27, 27, x + 36, y + 36, alpha);
    }
}
