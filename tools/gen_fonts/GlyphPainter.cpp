/*
 * A cell is painted pixel by pixel, each one stacking shadow, outline and gradient fill from the
 * same coverage map. Coverage translates cell positions into glyph positions, and Spread widens
 * the shape by taking the strongest coverage nearby. Once all pixels are done, the bottom row is
 * overwritten with the scan bridge.
 */
#include "tools/gen_fonts/GlyphPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/FontFace.h"

namespace
{

int Channel(uint32_t color, int shift)
{
    return int((color >> shift) & 0xFF);
}

// One colour over another, by their own alphas scaled by the coverages.
uint32_t Over(uint32_t top, int topCoverage, uint32_t bottom, int bottomCoverage)
{
    const double a = Channel(top, 24) / 255.0 * topCoverage / 255.0;
    const double b = Channel(bottom, 24) / 255.0 * bottomCoverage / 255.0;
    const double alpha = a + b * (1.0 - a);
    // Nothing visible on either side; returning here also keeps the division below away from zero.
    if (alpha <= 0.0)
    {
        return 0;
    }
    uint32_t result = uint32_t(std::lround(alpha * 255.0)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        // Dividing by the joint alpha keeps the colour unpremultiplied: half-opaque white over
        // half-opaque black has alpha 0.75 and channel 127.5 / 0.75 = 170.
        const double mixed = (Channel(top, shift) * a + Channel(bottom, shift) * b * (1.0 - a)) / alpha;
        result |= uint32_t(std::clamp<long>(std::lround(mixed), 0, 255)) << shift;
    }
    return result;
}

// Alpha is blended too. t must lie in 0 to 1, which FillColor ensures by clamping, since a channel
// outside 0 to 255 would spill into its neighbours.
uint32_t Mix(uint32_t from, uint32_t to, double t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const double value = Channel(from, shift) + (Channel(to, shift) - Channel(from, shift)) * t;
        result |= uint32_t(std::lround(value)) << shift;
    }
    return result;
}

} // namespace

// The extra 1 is the bridge row: edge 1, shadow 1, ascent 16 and descent 4 give 3 + 20 + 1 = 24.
GlyphPainter::GlyphPainter(const FontStyle& style, int ascent, int descent)
    : style(style), ascent(ascent), descent(descent), height(style.Margin() + ascent + descent + 1)
{
}

int GlyphPainter::Coverage(const Platform::Glyph& glyph, int originX, int x, int y) const
{
    const int column = x - originX - glyph.left;
    // The baseline lies edge + ascent rows down: with edge 1, ascent 16 and top 12, the ink starts
    // in row 5.
    const int row = y - (style.edge + ascent - glyph.top);
    // The last row is the bridge's alone.
    if (column < 0 || column >= glyph.width || row < 0 || row >= glyph.rows || y >= height - 1)
    {
        return 0;
    }
    return glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
}

int GlyphPainter::Spread(const Platform::Glyph& glyph, int originX, int x, int y) const
{
    // The added 1 rounds the outline: edge 1 reaches its diagonals (1 + 1 = 2), while edge 2 takes
    // offset 1, 2 (5) but not the corner (8). Edge 0 leaves just the pixel itself.
    const int reach = style.edge * style.edge + 1;
    int most = 0;
    for (int dy = -style.edge; dy <= style.edge; ++dy)
    {
        for (int dx = -style.edge; dx <= style.edge; ++dx)
        {
            if (dx * dx + dy * dy <= reach)
            {
                most = std::max(most, Coverage(glyph, originX, x + dx, y + dy));
            }
        }
    }
    return most;
}

uint32_t GlyphPainter::FillColor(int y) const
{
    const double t = std::clamp(double(y - style.edge) / double(ascent + descent), 0.0, 1.0);
    return Mix(style.topColor, style.bottomColor, t);
}

uint32_t GlyphPainter::Pixel(const Platform::Glyph& glyph, int originX, int x, int y) const
{
    // Looking up and left by the shadow offset moves the outlined shape down and right.
    const int shadow = Spread(glyph, originX, x - style.shadow, y - style.shadow);
    const int edge = style.edge > 0 ? Spread(glyph, originX, x, y) : 0;
    const int fill = Coverage(glyph, originX, x, y);
    uint32_t pixel = style.shadow > 0 ? Over(style.shadowColor, shadow, 0, 0) : 0;
    // The pixel's own alpha already includes its coverage, so it goes in at 255.
    pixel = Over(style.edgeColor, edge, pixel, 255);
    return Over(FillColor(y), fill, pixel, 255);
}

GlyphCell GlyphPainter::Paint(const Platform::Glyph& glyph) const
{
    // The pen starts right of the outline and of any ink left of it; the
    // cell ends where the next pen would, so glyphs keep the face's spacing
    // with the engine's one column between them.
    const int originX = style.edge + std::max(0, -glyph.left);
    GlyphCell cell;
    // Ink reaching past the advance widens the cell instead of being cut off.
    cell.width = originX + std::max(glyph.left + glyph.width, glyph.advance - 1) + style.edge + style.shadow;
    cell.height = height;
    cell.pixels.assign(size_t(cell.width) * size_t(cell.height), 0);
    for (int y = 0; y < cell.height; ++y)
    {
        for (int x = 0; x < cell.width; ++x)
        {
            cell.pixels[size_t(y) * size_t(cell.width) + size_t(x)] = Pixel(glyph, originX, x, y);
        }
    }
    const uint32_t bridge = (uint32_t(SCAN_ALPHA) << 24) | (style.edgeColor & 0xFFFFFF);
    // This must follow the loop, as the outline and shadow can reach into the last row.
    std::fill(cell.pixels.end() - cell.width, cell.pixels.end(), bridge);
    return cell;
}
