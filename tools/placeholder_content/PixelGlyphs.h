#pragma once
// A 5 x 7 pixel alphabet of our own for the printable ASCII characters, from
// which the placeholder's bitmap fonts are drawn.

class PixelGlyphs
{
public:
    static constexpr int FIRST = 33;
    static constexpr int COUNT = 94;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 7;

    // False outside the glyph or for a character without one.
    static bool IsSet(char character, int column, int row);
    // The first and last columns the glyph uses (last < first when none).
    static void Extent(char character, int& first, int& last);
};
