#pragma once
// A block as the board draws it from the sheet: the kind's sprite, the
// special type's overlay, and the animations' cells.

class znImage;
class znLayer;

struct BlockLook
{
    int kind;
    int type;
    // -1 = none.
    int sparkleFrame = -1;
    bool small = false;
    bool hint = false;
    bool glow = false;
    bool leftArrow = false;
    bool rightArrow = false;
};

class BlockPainter
{
public:
    static constexpr int SIZE = 72;

    // The box's top-left corner at (x, y).
    static void Draw(znLayer& layer, znImage* sheet, const BlockLook& look, int x, int y, float alpha);
    // The hint frame, the hover glow and the arrows, drawn above every block.
    static void DrawOver(znLayer& layer, znImage* sheet, const BlockLook& look, int x, int y, float alpha);
    // False when the type has no overlay.
    static bool OverlayCell(int type, int& srcX, int& srcY);
};
