#pragma once
// One line of a screen's text, placed relative to the screen.

class znTextLine
{
public:
    static constexpr int TEXT_SIZE = 128;

    enum Alignment
    {
        ALIGN_LEFT = 0,
        // Centred on x.
        ALIGN_CENTRE = 1,
        // Ending at x.
        ALIGN_RIGHT = 2,
    };

    // An alignment outside the three is left; null text = empty.
    void Set(int x, int y, int alignment, bool bold, const char* text);
    // At the screen's origin; bold lines take font 0, the others font 1.
    void Draw(int originX, int originY) const;

    int mX = 0;
    int mY = 0;
    int mAlignment = ALIGN_LEFT;
    bool mBold = false;
    char mText[TEXT_SIZE] = {};
};
