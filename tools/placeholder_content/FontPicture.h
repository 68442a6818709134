#pragma once
// Draws a bitmap font from the pixel alphabet into a picture: glyphs twice
// their size with a shadow, in bands left to right, one clear column between
// glyphs, and writes the ".fnt" text that describes it.

#include <cstdint>
#include <string>

class PictureCanvas;

class FontPicture
{
public:
    static constexpr int SCALE = 2;
    // A row above, the glyph, its shadow below and the bridging row.
    static constexpr int BAND_HEIGHT = 1 + 7 * SCALE + 1 + 1;

    // Draws from row top down; returns the .fnt text and the first row
    // below the font in nextTop.
    static std::string Draw(PictureCanvas& canvas, int top, const char* imageId, uint32_t color,
                            uint32_t shadow, int spaceWidth, int& nextTop);

private:
    static void DrawGlyph(PictureCanvas& canvas, char character, int x, int y, uint32_t color);
};
