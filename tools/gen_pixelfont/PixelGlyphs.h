#pragma once
// The demo pixel font's glyphs: 5 x 7 cells, '#' lit, '.' clear, rows from
// the top.

#include <cstddef>

struct PixelGlyph
{
    char character;
    const char* rows[7];
};

extern const PixelGlyph kPixelGlyphs[];
extern const size_t kPixelGlyphCount;

const int kPixelGlyphWidth = 5;
const int kPixelGlyphHeight = 7;
