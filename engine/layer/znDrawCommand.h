#pragma once
// One queued drawing: an image part (plain, rotated, scaled or stretched) or,
// with no image, a filled rectangle.

#include <cstdint>

class znImage;

struct znDrawCommand
{
    bool mColorize = false;
    bool mRotate = false;
    bool mScale = false;
    bool mStretch = false;
    // Null = a filled rectangle of the source width and height.
    znImage* mImage = nullptr;
    int mX = 0;
    int mY = 0;
    // Stretched commands only.
    int mDestWidth = 0;
    int mDestHeight = 0;
    int mSrcX = 0;
    int mSrcY = 0;
    int mSrcWidth = 0;
    int mSrcHeight = 0;
    // Rotated: uniform scale and angle (radians); scaled: x and y scale.
    float mExtra1 = 0.0f;
    float mExtra2 = 0.0f;
    uint32_t mColor = 0xFFFFFFFF;
};
