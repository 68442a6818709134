#pragma once
// The special blocks' overlays, laid over a kind's block: a coloured rim
// along the diamond's edge and a badge telling what the block does, both
// leaving the icon in the middle to show. The wildcard, whose kind is never
// drawn, is a whole block of its own.

#include <cstdint>

class PictureCanvas;

class OverlayPainter
{
public:
    // Types 8 (area blast), 9 (kind clear), 11 (score bonus), 12 (time bonus)
    // and 13 (fixed) into a clear 72 x 72 cell.
    static void Paint(PictureCanvas& cell, int type);
    // Type 10: a rainbow gem with a star.
    static void PaintWildcard(PictureCanvas& cell);
};
