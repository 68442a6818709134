#pragma once
// A hot area that fades in an image part while the mouse is over it.

#include "engine/interface/znControl.h"

class znImage;
class znMessageListener;

class znMenuItem : public znControl
{
public:
    // Hover amount per second, rising and falling.
    static constexpr float HOVER_RISE = 6.6666665f;
    static constexpr float HOVER_FALL = 11.111111f;

    // Shown; a null image is none.
    void Init(const char* name, int x, int y, int width, int height, znImage* normal, int normalX,
              int normalY, znImage* hovered, int hoveredX, int hoveredY, znMessageListener* listener,
              int value);
    // A click on the hovered item plays the click sound and calls the
    // listener: true when it agreed (or there is none).
    bool Update(float dt, int mouseX, int mouseY, bool clicked);
    // Always to the front layer.
    void Draw(float alpha);
    bool IsHovered() const { return mHovered; }

    int mWidth = 0;
    int mHeight = 0;
    // Added to the rectangle: a screen's origin.
    int mOffsetX = 0;
    int mOffsetY = 0;
    znImage* mNormal = nullptr;
    int mNormalX = 0;
    int mNormalY = 0;
    znImage* mHoveredImage = nullptr;
    int mHoveredX = 0;
    int mHoveredY = 0;
    znMessageListener* mListener = nullptr;
    int mValue = 0;
    // Set by the game: an item with a normal image then shows its hovered one.
    unsigned char mFlag = 0;
    float mHover = 0.0f;

private:
    bool mHovered = false;
};
