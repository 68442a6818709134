#pragma once
// Keyboard and mouse-button state per frame, and the double click. Other code
// reads the key records and the double-click flag directly.

#include "engine/dev/znKeyState.h"
#include "engine/kernel/znModule.h"

class znMouseSource;

class znDev : public znModule
{
public:
    static constexpr int KEY_COUNT = 256;
    // Two left clicks on one pixel at most this far apart are a double click.
    static constexpr float DOUBLE_CLICK_TIME = 0.5f;
    static constexpr int MAX_TYPED = 64;

    znDev();

    bool Refresh(float dt) override;
    const char* GetName() override { return "znDev"; }

    // (-1, -1) while no source is set.
    void GetMousePos(int& x, int& y) const;
    // The source stays the caller's; null removes it.
    void SetMouseSource(znMouseSource* source) { mMouseSource = source; }

    bool IsDoubleClick() const { return mDoubleClick; }
    const znKeyState& GetKey(int vk) const;

    znKeyState mKeys[KEY_COUNT];
    // The characters typed since the last frame, oldest first.
    char mTyped[MAX_TYPED];
    int mTypedCount;
    int mLastClickX;
    int mLastClickY;
    float mTimeSinceClick;
    bool mDoubleClick;

private:
    void ClearKeys();
    void TrackClick();

    znMouseSource* mMouseSource;
};

extern znDev gDev;
