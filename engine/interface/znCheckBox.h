#pragma once
// An on/off box of the check-box style, placed by its centre.

#include "engine/interface/znControl.h"

class znCheckBox : public znControl
{
public:
    znCheckBox() = default;
    // The state may point at the box's own byte.
    znCheckBox(const znCheckBox&) = delete;
    znCheckBox& operator=(const znCheckBox&) = delete;

    // Shown; a null state is the box's own byte, cleared.
    void Init(const char* name, int centreX, int centreY, unsigned char* state);
    // True when a click inside toggled it.
    bool Update(float dt, int mouseX, int mouseY, bool clicked);
    void Draw(bool front, float alpha);
    bool IsChecked() const { return *mState != 0; }
    void SetChecked(bool checked) { *mState = checked ? 1 : 0; }

    // Never null: the caller's byte or mOwnState.
    unsigned char* mState = &mOwnState;
    unsigned char mOwnState = 0;
};
