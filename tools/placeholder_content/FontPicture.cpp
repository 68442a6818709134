/*
 * Draws the glyphs side by side in bands on a canvas and returns the text that describes them to a
 * font reader. The characters in that text stand in drawing order, which ties each one to its
 * picture. Glyphs are told apart by their columns, so each must be joined across its width and
 * have a clear column after it.
 */
#include "tools/placeholder_content/FontPicture.h"

#include "tools/art/PictureCanvas.h"
#include "tools/placeholder_content/PixelGlyphs.h"

namespace
{

// Below the reader's alpha threshold nothing would join a glyph's columns;
// this is just above it and still invisible.
const uint32_t kBridge = 0x08000000;

} // namespace

// Empty columns at the sides are left out, so x is where the first used column lands.
void FontPicture::DrawGlyph(PictureCanvas& canvas, char character, int x, int y, uint32_t color)
{
    int first = 0;
    int last = 0;
    PixelGlyphs::Extent(character, first, last);
    for (int row = 0; row < PixelGlyphs::ROWS; ++row)
    {
        for (int column = first; column <= last; ++column)
        {
            if (PixelGlyphs::IsSet(character, column, row))
            {
                canvas.FillRect(x + (column - first) * SCALE, y + row * SCALE, SCALE, SCALE, color);
            }
        }
    }
}

std::string FontPicture::Draw(PictureCanvas& canvas, int top, const char* imageId, uint32_t color,
                              uint32_t shadow, int spaceWidth, int& nextTop)
{
    std::string characters;
    int x = 0;
    int bandTop = top;
    for (int code = PixelGlyphs::FIRST; code < PixelGlyphs::FIRST + PixelGlyphs::COUNT; ++code)
    {
        const char character = char(code);
        int first = 0;
        int last = 0;
        PixelGlyphs::Extent(character, first, last);
        // The extra pixel is for the shadow, which lies one to the right.
        const int width = (last - first + 1) * SCALE + 1;
        if (x + width > canvas.Width())
        {
            x = 0;
            bandTop += BAND_HEIGHT;
        }
        // The shadow goes first so that the glyph covers it where they overlap.
        DrawGlyph(canvas, character, x + 1, bandTop + 2, shadow);
        DrawGlyph(canvas, character, x, bandTop + 1, color);
        for (int column = x; column < x + width; ++column)
        {
            const int bottom = bandTop + BAND_HEIGHT - 1;
            // Only pixels fainter than the bridge are replaced, so drawn ones keep their colour.
            if ((canvas.At(column, bottom) >> 24) < (kBridge >> 24))
            {
                canvas.Put(column, bottom, kBridge);
            }
        }
        characters += character;
        // Skips one column, which stays clear and parts this glyph from the next.
        x += width + 1;
    }
    nextTop = bandTop + BAND_HEIGHT;
    // Bands are read while they end before the last row.
    return std::string(imageId) + "\n" + std::to_string(top) + " " + std::to_string(nextTop + 1) + "\n" +
           std::to_string(BAND_HEIGHT) + "\n" + std::to_string(spaceWidth) + "\n" + characters + "\n";
}
