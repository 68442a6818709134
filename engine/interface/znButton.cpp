/*
 * Runs a clickable bar: Update does the hit test, the sounds and the listener call, and Draw picks
 * the look from the hover flag that Update left behind. Init takes the height from the button
 * style, so that style has to be added first.
 */
#include "engine/interface/znButton.h"

#include <cmath>
#include <cstdio>

#include "engine/interface/znInterface.h"
#include "engine/interface/znMessageListener.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/sys/znSys.h"

namespace
{

// Blinking buttons show their pressed look this part of every period.
constexpr int BLINK_PERIOD_MS = 400;
constexpr int BLINK_ON_MS = 200;
constexpr int TEXT_TOP = 5;

} // namespace

void znButton::Init(const char* name, int x, int y, int width, const char* text, znMessageListener* listener,
                    int value)
{
    // Init sets the flags, listener and value anew, so a used slot can be filled again.
    SetName(name);
    SetText(text);
    mX = x;
    mY = y;
    mWidth = width == 0 ? DEFAULT_WIDTH : width;
    mHeight = gInterface.ButtonStyle().mHeight;
    mListener = listener;
    mValue = value;
    mHidden = false;
    mDisabled = false;
    mHovered = false;
    mBlinking = false;
}

void znButton::SetText(const char* text)
{
    snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
    // Measured after the cut to 31 characters, so the width belongs to what Draw prints.
    mTextWidth = gInterface.Font().TextWidth(mText);
}

bool znButton::Contains(int x, int y) const
{
    // Both edges count: x 100 and width 150 cover 100 to 250.
    return x >= mX && x <= mX + mWidth && y >= mY && y <= mY + mHeight;
}

bool znButton::Update(float dt, int mouseX, int mouseY, bool clicked)
{
    (void)dt;
    if (mDisabled || mHidden)
    {
        return false;
    }
    if (!Contains(mouseX, mouseY))
    {
        // Coming back in then plays the hover sound again.
        mHovered = false;
        return false;
    }
    if (!mHovered)
    {
        gInterface.PlayHoverSound();
    }
    mHovered = true;
    if (!clicked)
    {
        return false;
    }
    gInterface.PlayClickSound();
    if (mListener != nullptr)
    {
        // No field is read after this call, so changes the listener makes to the button show from
        // its next Update or Draw.
        mListener->OnMessage(mName, mValue);
    }
    return true;
}

void znButton::Draw(bool front, float alpha)
{
    if (mHidden)
    {
        return;
    }
    const znControlStyle& style = gInterface.ButtonStyle();
    int srcX = style.mSrcX;
    int srcY = style.mSrcY;
    // At 1.3 seconds, 1300 ms leaves 100 of the period, which is on. The shared clock keeps all
    // blinking buttons in step.
    const bool blinkOn = fmodf(gSys.GetTime() * 1000.0f, static_cast<float>(BLINK_PERIOD_MS)) < BLINK_ON_MS;
    if (mHovered)
    {
        srcX = style.mAltX;
        srcY = style.mAltY;
    }
    else if (mBlinking && blinkOn && gInterface.BlinkingAllowed())
    {
        // A negative pressed position falls back to the hovered one, each axis by itself.
        srcX = style.mPressedX < 0 ? style.mAltX : style.mPressedX;
        srcY = style.mPressedY < 0 ? style.mAltY : style.mPressedY;
    }
    style.DrawBar(Layer(front), srcX, srcY, mX, mY, mWidth, alpha);
    gInterface.PrintText(front, alpha, mX + mWidth / 2 - mTextWidth / 2, mY + TEXT_TOP, mText);
}
