#pragma once
// Turns a glyph's coverage into the coloured picture of one font character:
// gradient fill, outline and shadow, as wide as the glyph advances, with a
// faint bottom row that keeps every column of it visible to the engine's
// glyph scan.

#include <cstdint>
#include <vector>

#include "tools/gen_fonts/FontStyle.h"

namespace Platform
{
struct Glyph;
}

struct GlyphCell
{
    int width = 0;
    int height = 0;
    // ARGB, not premultiplied, top row first.
    std::vector<uint32_t> pixels;
};

class GlyphPainter
{
public:
    // The engine's glyph scan takes a column with this alpha as part of a glyph.
    static constexpr int SCAN_ALPHA = 6;

    // ascent and descent are the face's, in pixels.
    GlyphPainter(const FontStyle& style, int ascent, int descent);

    // Every cell has this height.
    int CellHeight() const { return height; }
    GlyphCell Paint(const Platform::Glyph& glyph) const;

private:
    // Coverage of the glyph at a cell pixel, 0 outside it.
    int Coverage(const Platform::Glyph& glyph, int originX, int x, int y) const;
    // The most coverage within the outline's reach of the pixel.
    int Spread(const Platform::Glyph& glyph, int originX, int x, int y) const;
    uint32_t FillColor(int y) const;
    uint32_t Pixel(const Platform::Glyph& glyph, int originX, int x, int y) const;

    const FontStyle& style;
    int ascent;
    int descent;
    int height;
};
