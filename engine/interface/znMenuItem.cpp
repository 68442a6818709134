/*
 * Fades an image part in and out over a rectangle as the mouse enters and leaves, and reports a
 * click to the listener. Init sets the item up; Update then moves mHover between 0 and 1, and Draw
 * multiplies the alpha by it, so the part still shows while it fades after the mouse has gone.
 */
#include "engine/interface/znMenuItem.h"

#include "engine/interface/znInterface.h"
#include "engine/interface/znMessageListener.h"
#include "engine/layer/znLayer.h"
#include "engine/resource/znColors.h"

void znMenuItem::Init(const char* name, int x, int y, int width, int height, znImage* normal, int normalX,
                      int normalY, znImage* hovered, int hoveredX, int hoveredY, znMessageListener* listener,
                      int value)
{
    SetName(name);
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mNormal = normal;
    mNormalX = normalX;
    mNormalY = normalY;
    mHoveredImage = hovered;
    mHoveredX = hoveredX;
    mHoveredY = hoveredY;
    mListener = listener;
    mValue = value;
    mHidden = false;
    mDisabled = false;
    mHover = 0.0f;
    mHovered = false;
}

bool znMenuItem::Update(float dt, int mouseX, int mouseY, bool clicked)
{
    const int left = mX + mOffsetX;
    const int top = mY + mOffsetY;
    mHovered =
        !mHidden && mouseX >= left && mouseX <= left + mWidth && mouseY >= top && mouseY <= top + mHeight;
    // At 6.67 per second a full rise takes 0.15 s, at 11.11 a full fall 0.09 s; both stop at their
    // limit.
    if (mHovered)
    {
        mHover = mHover + dt * HOVER_RISE < 1.0f ? mHover + dt * HOVER_RISE : 1.0f;
    }
    else
    {
        mHover = mHover - dt * HOVER_FALL > 0.0f ? mHover - dt * HOVER_FALL : 0.0f;
    }
    if (!mHovered || !clicked)
    {
        return false;
    }
    gInterface.PlayClickSound();
    return mListener == nullptr || mListener->OnMessage(mName, mValue);
}

void znMenuItem::Draw(float alpha)
{
    if (mHidden || mHover <= 0.0f)
    {
        return;
    }
    znImage* image = mHoveredImage;
    int srcX = mHoveredX;
    int srcY = mHoveredY;
    // With both images, a set mFlag picks the hovered one; with one image, that one is used
    // whatever the flag.
    if (mNormal != nullptr && (mFlag == 0 || mHoveredImage == nullptr))
    {
        image = mNormal;
        srcX = mNormalX;
        srcY = mNormalY;
    }
    if (image != nullptr)
    {
        Layer(true).Push(image, srcX, srcY, mWidth, mHeight, mX + mOffsetX, mY + mOffsetY, alpha * mHover,
                         ZN_WHITE);
    }
}
