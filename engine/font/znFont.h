#pragma once
// The engine's bitmap font: glyphs cut from one picture of the resource
// table, drawn one push per glyph into the font layers of zn2DPopC.

#include <cstdarg>

#include "engine/font/znFontFile.h"
#include "engine/font/znGlyphTable.h"

class znImage;
class znLayer;

class znFont
{
public:
    // What a character without a glyph advances by.
    static constexpr int UNKNOWN_WIDTH = 7;
    static constexpr int TEXT_LIMIT = 256;

    // Fills only this object, so it runs on the loading thread. False
    // leaves an empty font: every character is unknown. The flag is not used.
    bool Load(const char* fileName, int flag);
    // Releases the picture (shared with the resource table) and empties the font.
    void Unload();

    // Pushes the glyph at (x, y); x = y = -1 only measures.
    void DrawChar(char c, int x, int y, float& outWidth, float& outHeight);
    // 0 for a null or empty text.
    int TextWidth(const char* text);
    void Printf(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void PrintfCentered(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void PrintfFixed(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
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
    enum PrintMode
    {
        PRINT_PLAIN,
        PRINT_CENTERED,
        PRINT_FIXED,
    };

    void Empty();
    // The glyph of the character, or -1 when it has none.
    int GlyphIndex(char c) const;
    int Advance(float outWidth) const;
    void DrawText(int x, int y, const char* text);
    void Print(PrintMode mode, int x, int y, const char* format, va_list args);
    void PushGlyph(int glyph, int x, int y);
    znLayer& Layer() const;
};
