#pragma once
// The engine's bitmap font: glyphs cut from one picture of the resource
// table, drawn one push per glyph into the font layers of zn2DPopC.

#include "engine/font/znFontFile.h"
#include "engine/font/znGlyphTable.h"

class znImage;

class znFont
{
public:
    // What a character without a glyph advances by.
    static constexpr int UNKNOWN_WIDTH = 7;

    // Fills only this object, so it runs on the loading thread. False
    // leaves an empty font: every character is unknown. The flag is not used.
    bool Load(const char* fileName, int flag);
    // Releases the picture (shared with the resource table) and empties the font.
    void Unload();

    bool HasChar(char c) const;

    znFontFile mFile;
    znGlyphTable mGlyphs;
    // Not owned: the resource table's. Null for an empty font.
    znImage* mImage = nullptr;
    float mAdvanceScale = 1.0f;
    float mDrawScale = 1.0f;
    float mAlpha = 1.0f;
    // "Font Front", else "Font Back".
    bool mFront = true;
    bool mScaled = false;
    bool mFixedWidth = false;

private:
    void Empty();
    // The glyph of the character, or -1 when it has none.
    int GlyphIndex(char c) const;
};
