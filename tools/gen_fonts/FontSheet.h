#pragma once
// The picture of a bitmap font: glyph cells in bands of one height, left to
// right with one clear column between them, and the ".fnt" text that tells
// the engine where the bands are and which character each glyph is.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen_fonts/GlyphPainter.h"

class FontSheet
{
public:
    FontSheet(int width, int cellHeight);

    // False when the cell is wider than the sheet.
    bool Add(char character, const GlyphCell& cell);

    int Width() const { return width; }
    int Height() const;
    // ARGB, top row first.
    std::vector<uint32_t> Pixels() const;
    std::string Description(const char* imageId, int spaceWidth) const;

private:
    struct Spot
    {
        int x;
        int y;
    };

    int width;
    int cellHeight;
    int x = 0;
    int bands = 1;
    std::string characters;
    std::vector<GlyphCell> cells;
    std::vector<Spot> spots;
};
