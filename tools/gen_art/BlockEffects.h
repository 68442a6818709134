#pragma once
// What the game lays over blocks while they are played with: the sparkle
// frames of a new special block, the pulsing hint frame, the hover glow and
// the direction arrows of a selected or hinted block.

class PictureCanvas;

class BlockEffects
{
public:
    static constexpr int SPARKLE_FRAMES = 6;

    // Frame 0-5 of the twinkle, into a clear 72 x 72 cell; the game turns
    // it by quarter turns, so glints sit anywhere in the cell.
    static void PaintSparkle(PictureCanvas& cell, int frame);
    // An 88 x 88 diamond ring just outside a block's edge.
    static void PaintHint(PictureCanvas& cell);
    // A 68 x 68 diamond of light drawn over a hovered block.
    static void PaintGlow(PictureCanvas& cell);
    // 27 x 27 arrows pointing down to the right (right = true) or left.
    static void PaintArrow(PictureCanvas& cell, bool right);
    static void PaintRightArrow(PictureCanvas& cell) { PaintArrow(cell, true); }
    static void PaintLeftArrow(PictureCanvas& cell) { PaintArrow(cell, false); }
};
