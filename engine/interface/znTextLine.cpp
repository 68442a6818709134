/*
 * Stores one line of text with its font choice, and works out its left edge from the alignment at
 * each draw.
 */
#include "engine/interface/znTextLine.h"

#include <cstdio>

#include "engine/layer/zn2DPopC.h"

void znTextLine::Set(int x, int y, int alignment, bool bold, const char* text)
{
    mX = x;
    mY = y;
    mAlignment = alignment == ALIGN_CENTRE || alignment == ALIGN_RIGHT ? alignment : ALIGN_LEFT;
    mBold = bold;
    snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
}

void znTextLine::Draw(int originX, int originY) const
{
    znFont& font = g2DPopC.mFonts[mBold ? 0 : 1];
    int x = originX + mX;
    if (mAlignment != ALIGN_LEFT)
    {
        const int width = font.TextWidth(mText);
        // With x at 200 and a width of 51, centred text starts at 175 and right-aligned text at
        // 149.
        x -= mAlignment == ALIGN_CENTRE ? width / 2 : width;
    }
    font.Printf(x, originY + mY, "%s", mText);
}
