#pragma once
// The blocks of the board: seven kinds, each an emoji icon on a glossy
// coloured gem cut as the lattice's diamond, and the grey stone of a blocked
// cell. Every block is opaque inside its diamond and clear outside it, so
// neighbouring blocks meet edge to edge.

#include <cstdint>
#include <string>

#include "platform/gdi/ColorGlyph.h"

class PictureCanvas;

class BlockPainter
{
public:
    static constexpr int SIZE = 72;
    static constexpr int KIND_COUNT = 7;

    // Opens the emoji face; false, with the reason, when it is missing.
    bool Open(std::string* error);
    // Kind 0-6 into a clear 72 x 72 cell.
    bool PaintKind(int kind, PictureCanvas& cell, std::string* error);

    static void PaintStone(PictureCanvas& cell);

    // One pixel of a glossy gem, `light` at the top and `dark` at the
    // bottom, with cut facets, at (u, v), both -1..1 across the cell.
    static uint32_t GemPixel(double u, double v, uint32_t light, uint32_t dark);
    // Takes away everything outside the diamond, edges anti-aliased.
    static void ClipToDiamond(PictureCanvas& cell);

private:
    Platform::ColorGlyph emoji;
};
