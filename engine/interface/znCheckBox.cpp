/*
 * Toggles a byte that may be the caller's own, so a setting changes directly and no listener is
 * needed. Init turns the centre into a corner with the style's size, so the check-box style has to
 * be added first.
 */
#include "engine/interface/znCheckBox.h"

#include "engine/interface/znInterface.h"

void znCheckBox::Init(const char* name, int centreX, int centreY, unsigned char* state)
{
    const znControlStyle& style = gInterface.CheckBoxStyle();
    SetName(name);
    mX = centreX - style.mWidth / 2;
    mY = centreY - style.mHeight / 2;
    mOwnState = 0;
    // A caller's byte keeps its value, so the box opens showing the current setting; it must
    // outlive the box's use of it.
    mState = state != nullptr ? state : &mOwnState;
    mHidden = false;
    mDisabled = false;
}

bool znCheckBox::Update(float dt, int mouseX, int mouseY, bool clicked)
{
    (void)dt;
    const znControlStyle& style = gInterface.CheckBoxStyle();
    const bool inside =
        mouseX >= mX && mouseX <= mX + style.mWidth && mouseY >= mY && mouseY <= mY + style.mHeight;
    // Any non-zero byte counts as checked: 5 toggles to 0, then to 1.
    if (!clicked || !inside || mDisabled || mHidden)
    {
        return false;
    }
    *mState = *mState != 0 ? 0 : 1;
    return true;
}

void znCheckBox::Draw(bool front, float alpha)
{
    if (mHidden)
    {
        return;
    }
    const znControlStyle& style = gInterface.CheckBoxStyle();
    const int srcX = IsChecked() ? style.mAltX : style.mSrcX;
    const int srcY = IsChecked() ? style.mAltY : style.mSrcY;
    style.DrawBar(Layer(front), srcX, srcY, mX, mY, style.mWidth, alpha);
}
