/*
 * Holds a line of text and prints it through one of the engine's shared fonts. Set stores a cut
 * copy of the text, so the caller's string may go away before Draw.
 */
#include "game/TextPrint.h"

#include <cstdio>

#include "engine/layer/zn2DPopC.h"

void TextPrint::Set(int font, int layout, int x, int y, const char* text)
{
    mFont = font;
    mLayout = layout;
    mX = x;
    mY = y;
    // Set puts the scale back to 1, so SetScale has to come after it.
    mScale = 1.0f;
    snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
}

void TextPrint::Draw(float alpha) const
{
    if (mFont < 0 || mFont >= zn2DPopC::FONT_COUNT)
    {
        return;
    }
    znFont& font = g2DPopC.mFonts[mFont];
    // Other code prints with the same font object, so its four settings are kept here and restored
    // after printing.
    const float keptAlpha = font.mAlpha;
    const bool keptScaled = font.mScaled;
    const float keptDrawScale = font.mDrawScale;
    const float keptAdvanceScale = font.mAdvanceScale;
    font.mAlpha = alpha;
    font.mScaled = mScale != 1.0f;
    font.mDrawScale = mScale;
    font.mAdvanceScale = mScale;
    switch (mLayout)
    {
    case LAYOUT_CENTRED:
        font.PrintfCentered(mX, mY, "%s", mText);
        break;
    case LAYOUT_FIXED:
        font.PrintfFixed(mX, mY, "%s", mText);
        break;
    default:
        // Passed through "%s" so that a percent sign in the text is printed, not read as a format.
        font.Printf(mX, mY, "%s", mText);
        break;
    }
    font.mAlpha = keptAlpha;
    font.mScaled = keptScaled;
    font.mDrawScale = keptDrawScale;
    font.mAdvanceScale = keptAdvanceScale;
}
