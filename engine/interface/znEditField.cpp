/*
 * Collects typed keys into a centred line of text and draws it with a blinking caret. mX is the
 * middle of the field, so the hit test and the drawing both work from half the width. Update takes
 * at most one key a call. Nothing here raises mFocus: Init clears it, and the owner has to set it
 * before keys are taken.
 */
#include "engine/interface/znEditField.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/font/znFont.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/znLayer.h"
#include "engine/resource/znColors.h"

namespace
{

constexpr char KEY_BACKSPACE = '\b';
constexpr char KEY_TAB = '\t';
constexpr char KEY_RETURN = '\r';
constexpr int TEXT_TOP = 5;
constexpr int CARET_TOP = 1;
// The caret shows this part of every period.
constexpr int CARET_PERIOD_MS = 500;
constexpr int CARET_ON_MS = 320;

} // namespace

void znEditField::Init(const char* name, int centreX, int y, int width, int maxLength)
{
    SetName(name);
    mX = centreX;
    mY = y;
    mWidth = width;
    // Never above TEXT_LENGTH, which leaves the last byte of mText for the terminator.
    mMaxLength = maxLength >= 1 && maxLength <= TEXT_LENGTH ? maxLength : TEXT_LENGTH;
    mText[0] = 0;
    mFocus = false;
    mAlphanumericOnly = false;
    mCaretTimer = 0.0f;
    mHidden = false;
    mDisabled = false;
}

void znEditField::SetText(const char* text)
{
    // Cut to the buffer, not to mMaxLength; a text beyond that maximum can then only be shortened.
    snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
}

bool znEditField::Contains(int x, int y) const
{
    return x >= mX - mWidth / 2 && x <= mX + mWidth / 2 && y >= mY &&
           y <= mY + gInterface.EditStyle().mHeight;
}

bool znEditField::Accepts(char key, int length) const
{
    if (key == KEY_TAB || length >= mMaxLength)
    {
        return false;
    }
    // isalnum needs a value in the range of unsigned char; a negative char would be undefined.
    return !mAlphanumericOnly || isalnum(static_cast<unsigned char>(key));
}

bool znEditField::Update(float dt, char key)
{
    // Kept within one period, so the float keeps its precision.
    mCaretTimer = fmodf(mCaretTimer + dt * 1000.0f, static_cast<float>(CARET_PERIOD_MS));
    // The timer has already moved on, so the caret keeps blinking without a key. Return is left to
    // the owner.
    if (key == 0 || key == KEY_RETURN || mHidden || !mFocus)
    {
        return false;
    }
    const int length = static_cast<int>(strlen(mText));
    if (key == KEY_BACKSPACE)
    {
        if (length > 0)
        {
            mText[length - 1] = 0;
        }
        return false;
    }
    if (!Accepts(key, length))
    {
        return false;
    }
    // Added first and measured in place, because only the whole text tells whether it still fits.
    mText[length] = key;
    mText[length + 1] = 0;
    // Keeps half a style width free: a field of 200 with a style 20 wide takes texts below 190.
    if (gInterface.Font().TextWidth(mText) >= mWidth - gInterface.EditStyle().mWidth / 2)
    {
        mText[length] = 0;
        return false;
    }
    return true;
}

void znEditField::Draw(bool front, float alpha)
{
    if (mHidden)
    {
        return;
    }
    const znControlStyle& style = gInterface.EditStyle();
    style.DrawBar(Layer(front), style.mSrcX, style.mSrcY, mX - mWidth / 2, mY, mWidth, alpha);
    const int textWidth = gInterface.Font().TextWidth(mText);
    gInterface.PrintText(front, alpha, mX - textWidth / 2, mY + TEXT_TOP, mText);
    const bool caretOn = mCaretTimer < CARET_ON_MS;
    if (mFocus && caretOn && style.mImage != nullptr)
    {
        // The text is centred, so its end is half its width right of mX: middle 300 and width 80
        // put the caret at 340.
        Layer(front).Push(style.mImage, style.mAltX, style.mAltY, style.mCaretWidth, style.mCaretHeight,
                          mX + textWidth / 2, mY + CARET_TOP, alpha, ZN_WHITE);
    }
}
