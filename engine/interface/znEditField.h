#pragma once
// A one-line text entry of the edit style, placed by its top centre.

#include "engine/interface/znControl.h"

class znEditField : public znControl
{
public:
    static constexpr int TEXT_LENGTH = 64;

    // Shown, empty, without focus; a maximum length outside 1-64 is 64.
    void Init(const char* name, int centreX, int y, int width, int maxLength);
    // Takes the typed key when shown and focused: backspace removes the last
    // character; true when a character was added.
    bool Update(float dt, char key);
    void Draw(bool front, float alpha);
    // Null = empty.
    void SetText(const char* text);
    bool Contains(int x, int y) const;

    char mText[TEXT_LENGTH + 1] = {};
    int mWidth = 0;
    int mMaxLength = TEXT_LENGTH;
    bool mFocus = false;
    bool mAlphanumericOnly = false;
    // Milliseconds into the caret's blink period.
    float mCaretTimer = 0.0f;

private:
    bool Accepts(char key, int length) const;
};
