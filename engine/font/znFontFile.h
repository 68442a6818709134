#pragma once
// The five lines of a ".fnt": the picture's id, the rows holding the glyphs,
// the glyph height, the space width and the characters in glyph order.

#include "engine/resource/znResourceId.h"

class znFileHandle;

class znFontFile
{
public:
    static constexpr int MAX_CHARS = 96;
    static constexpr int LINE_LIMIT = 256;
    // Space widths are clamped into 0 to this, so widths of whole texts fit an int.
    static constexpr int MAX_SPACE_WIDTH = 1024;

    // False when the file is missing or the glyph height is not above 0;
    // the fields are then those of an empty font.
    bool Read(const char* fileName);

    // 0 when the line is shorter than an id.
    znResourceId mImageId = 0;
    // -1 when missing: the picture's top and height.
    int mFirstRow = -1;
    int mLastRow = -1;
    int mGlyphHeight = 0;
    int mSpaceWidth = 0;
    // NUL-terminated whatever the line held.
    char mChars[MAX_CHARS + 1] = {};

private:
    void Clear();
    // One whole line without its line end; what does not fit is passed over.
    static void ReadWholeLine(char* line, znFileHandle& handle);
};
