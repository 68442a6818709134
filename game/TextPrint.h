#pragma once
// One line of text to print in one of the engine's fonts: where, how
// aligned, at what scale. Dialog contents are worked out as these, then
// printed, so what a dialog shows can be read without drawing it.

class TextPrint
{
public:
    static constexpr int TEXT_SIZE = 128;

    // zn2DPopC's font slots.
    enum Font
    {
        FONT_NORMAL = 0,
        FONT_SMALL = 1,
    };
    enum Layout
    {
        LAYOUT_PLAIN,
        LAYOUT_CENTRED,
        // Every character in the widest glyph's room.
        LAYOUT_FIXED,
    };

    // The text is copied as it is, cut to TEXT_SIZE - 1 characters.
    void Set(int font, int layout, int x, int y, const char* text);
    // Drawn and advanced at that scale.
    void SetScale(float scale) { mScale = scale; }
    // Alpha 0-1; the font's settings are put back afterwards.
    void Draw(float alpha) const;

    int mFont = FONT_SMALL;
    int mLayout = LAYOUT_PLAIN;
    int mX = 0;
    int mY = 0;
    float mScale = 1.0f;
    char mText[TEXT_SIZE] = {};
};
