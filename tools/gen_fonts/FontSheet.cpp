/*
 * Glyph cells are placed as they arrive, and the sheet is drawn from the stored places afterwards.
 * The cells, their spots and the character string grow together, so one index means the same glyph
 * in all three. Height, pixels and description follow the bands used so far, so they belong after
 * the last Add.
 */
#include "tools/gen_fonts/FontSheet.h"

#include <algorithm>

FontSheet::FontSheet(int width, int cellHeight) : width(width), cellHeight(cellHeight) {}

bool FontSheet::Add(char character, const GlyphCell& cell)
{
    if (cell.width > width)
    {
        return false;
    }
    // The gap column need not fit: at width 512, a 12-pixel cell at 500 stays, and the next one
    // wraps.
    if (x + cell.width > width)
    {
        x = 0;
        ++bands;
    }
    spots.push_back({x, (bands - 1) * cellHeight});
    cells.push_back(cell);
    characters += character;
    x += cell.width + 1;
    return true;
}

int FontSheet::Height() const
{
    // The engine reads a band only when it ends before the last row.
    return bands * cellHeight + 2;
}

std::vector<uint32_t> FontSheet::Pixels() const
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(Height()), 0);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const GlyphCell& cell = cells[i];
        for (int row = 0; row < cell.height; ++row)
        {
            const uint32_t* source = cell.pixels.data() + size_t(row) * size_t(cell.width);
            uint32_t* target = pixels.data() + size_t(spots[i].y + row) * size_t(width) + size_t(spots[i].x);
            std::copy(source, source + cell.width, target);
        }
    }
    return pixels;
}

std::string FontSheet::Description(const char* imageId, int spaceWidth) const
{
    // The second number is the last row: two bands of 20 make a height of 42 and give 41.
    return std::string(imageId) + "\n0 " + std::to_string(Height() - 1) + "\n" + std::to_string(cellHeight) +
           "\n" + std::to_string(spaceWidth) + "\n" + characters + "\n";
}
