/*
 * Draws text by pushing one picture rectangle per character. Load reads the font description,
 * finds its picture and scans the glyph rectangles out of it. The print functions format into a
 * buffer and walk it, DrawChar reporting a size that Advance turns into the step to the next
 * character. Measuring takes the same path, so a text's width follows the scales and the
 * fixed-width flag in force when it is drawn.
 */
#include "engine/font/znFont.h"

#include <cstdio>
#include <cstring>

#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znColors.h"
#include "engine/resource/znImage.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/DDImage.h"

void znFont::Empty()
{
    // The pointer is only dropped here; giving the picture back is Unload's part.
    mImage = nullptr;
    mGlyphs.Clear();
    mFile = znFontFile();
}

bool znFont::Load(const char* fileName, int flag)
{
    (void)flag;
    Empty();
    if (!mFile.Read(fileName))
    {
        return false;
    }
    znImage* const image = gResource.GetImage(mFile.mImageId);
    if (image == nullptr || image->mSurface == nullptr || image->mSurface->GetBits() == nullptr)
    {
        // Read has already filled mFile, and HasChar would go on answering from its characters.
        Empty();
        return false;
    }
    // The scan reads pixels, so it stays between Lock and Unlock.
    image->Lock();
    mGlyphs.Scan(*image, mFile.mFirstRow, mFile.mLastRow, mFile.mGlyphHeight);
    image->Unlock();
    mImage = image;
    return true;
}

void znFont::Unload()
{
    if (mImage != nullptr)
    {
        mImage->Release();
    }
    // Clears mImage too, so a second Unload does not release the picture again.
    Empty();
}

int znFont::GlyphIndex(char c) const
{
    // strchr would find the terminator: with "ABC" listed, 0 would give index 3.
    if (c == 0)
    {
        return -1;
    }
    const char* const found = strchr(mFile.mChars, c);
    const int index = found == nullptr ? -1 : static_cast<int>(found - mFile.mChars);
    // A character listed past the last glyph has no picture.
    return index < mGlyphs.mCount ? index : -1;
}

bool znFont::HasChar(char c) const
{
    return c != 0 && strchr(mFile.mChars, c) != nullptr;
}

znLayer& znFont::Layer() const
{
    return mFront ? g2DPopC.mFontFront : g2DPopC.mFontBack;
}

void znFont::PushGlyph(int glyph, int x, int y)
{
    const int width = mGlyphs.mWidth[glyph];
    const int height = mFile.mGlyphHeight;
    if (mFixedWidth)
    {
        // Centres the glyph in a cell of the widest one: widest 12, width 6 shifts x by 3.
        x += (mGlyphs.mWidest - width) / 2;
    }
    if (mScaled)
    {
        // The scaled push gets the glyph's middle: x 100, width 10, scale 2 gives 110.
        const int centreX = static_cast<int>(x + mDrawScale * width * 0.5f);
        const int centreY = static_cast<int>(y + mDrawScale * height * 0.5f);
        Layer().PushScaled(mImage, mGlyphs.mX[glyph], mGlyphs.mY[glyph], width, height, centreX, centreY,
                           mAlpha, ZN_WHITE, mDrawScale, mDrawScale);
        return;
    }
    Layer().Push(mImage, mGlyphs.mX[glyph], mGlyphs.mY[glyph], width, height, x, y, mAlpha, ZN_WHITE);
}

void znFont::DrawChar(char c, int x, int y, float& outWidth, float& outHeight)
{
    // Bytes from 128 up count as blanks: they take the space width and are never looked up.
    const bool blank = c == ' ' || (static_cast<unsigned char>(c) & 0x80) != 0;
    const int glyph = blank ? -1 : GlyphIndex(c);
    if (glyph < 0)
    {
        outWidth = (blank ? mFile.mSpaceWidth : UNKNOWN_WIDTH) * mDrawScale;
        outHeight = UNKNOWN_WIDTH * mDrawScale;
        return;
    }
    outWidth = mGlyphs.mWidth[glyph] * mDrawScale;
    outHeight = mFile.mGlyphHeight * mDrawScale;
    // Both must be -1; a glyph at x = -1 and another y is drawn.
    const bool measureOnly = x == -1 && y == -1;
    if (!measureOnly)
    {
        PushGlyph(glyph, x, y);
    }
}

int znFont::Advance(float outWidth) const
{
    if (mFixedWidth)
    {
        return static_cast<int>(mAdvanceScale * mGlyphs.mWidest);
    }
    // Adds a pixel of gap before rounding down: width 6 at scale 1 steps 7, at scale 1.5 steps 10.
    return static_cast<int>(outWidth * mAdvanceScale + 1.0f);
}

int znFont::TextWidth(const char* text)
{
    int width = 0;
    for (const char* c = text; c != nullptr && *c != 0; ++c)
    {
        float outWidth = 0.0f;
        float outHeight = 0.0f;
        DrawChar(*c, -1, -1, outWidth, outHeight);
        width += Advance(outWidth);
    }
    return width;
}

void znFont::DrawText(int x, int y, const char* text)
{
    for (const char* c = text; *c != 0; ++c)
    {
        float outWidth = 0.0f;
        float outHeight = 0.0f;
        DrawChar(*c, x, y, outWidth, outHeight);
        x += Advance(outWidth);
    }
}

void znFont::Print(PrintMode mode, int x, int y, const char* format, va_list args)
{
    char text[TEXT_LIMIT];
    // Longer texts are cut to 255 characters and still terminated.
    vsnprintf(text, sizeof(text), format, args);
    if (mode == PRINT_CENTERED)
    {
        if (mScaled)
        {
            y = static_cast<int>(y - mFile.mGlyphHeight * mDrawScale * 0.5f);
        }
        // x was the middle and becomes the left edge: 100 with a width of 40 gives 80.
        x -= TextWidth(text) / 2;
    }
    if (mode == PRINT_FIXED)
    {
        // Raised only around the drawing, because PushGlyph and Advance read it from the object.
        mFixedWidth = true;
    }
    DrawText(x, y, text);
    if (mode == PRINT_FIXED)
    {
        mFixedWidth = false;
    }
}

void znFont::Printf(int x, int y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Print(PRINT_PLAIN, x, y, format, args);
    // va_end has to run in the function that called va_start, so each wrapper does both.
    va_end(args);
}

void znFont::PrintfCentered(int x, int y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Print(PRINT_CENTERED, x, y, format, args);
    va_end(args);
}

void znFont::PrintfFixed(int x, int y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Print(PRINT_FIXED, x, y, format, args);
    va_end(args);
}
