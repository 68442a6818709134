#pragma once
// Where each glyph lies in a font picture, found by scanning its alpha: bands
// of the glyph height from the top, columns from the left.

#include "engine/font/znFontFile.h"

class znImage;

class znGlyphTable
{
public:
    static constexpr int MAX_GLYPHS = znFontFile::MAX_CHARS;
    // A column is part of a glyph when any pixel of the band reaches it.
    static constexpr int MIN_ALPHA = 6;

    void Clear();
    // Bands run while they end before the last row; rows are clamped into
    // the picture. At most MAX_GLYPHS are kept.
    void Scan(znImage& image, int firstRow, int lastRow, int height);

    int mX[MAX_GLYPHS] = {};
    int mY[MAX_GLYPHS] = {};
    int mWidth[MAX_GLYPHS] = {};
    int mCount = 0;
    int mWidest = 0;

private:
    void ScanBand(znImage& image, int top, int height);
    void Add(int x, int y, int width);
    static bool IsEmptyColumn(znImage& image, int column, int top, int height);
};
