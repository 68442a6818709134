#pragma once
// A push button of the button style, its text centred on it.

#include "engine/interface/znControl.h"

class znMessageListener;

class znButton : public znControl
{
public:
    static constexpr int TEXT_SIZE = 32;
    static constexpr int DEFAULT_WIDTH = 150;

    // Shown and enabled; width 0 = DEFAULT_WIDTH; the height is the style's.
    void Init(const char* name, int x, int y, int width, const char* text, znMessageListener* listener,
              int value);
    // Hover sound on entering; a click plays the click sound and calls the
    // listener at once: true then, whatever it answered.
    bool Update(float dt, int mouseX, int mouseY, bool clicked);
    void Draw(bool front, float alpha);
    // Measures the text with the interface font; null = empty.
    void SetText(const char* text);
    bool Contains(int x, int y) const;

    znMessageListener* mListener = nullptr;
    int mValue = 0;
    char mText[TEXT_SIZE] = {};
    int mTextWidth = 0;
    int mWidth = DEFAULT_WIDTH;
    int mHeight = 0;
    bool mHovered = false;
    bool mBlinking = false;
};
