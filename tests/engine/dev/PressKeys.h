#pragma once
// A frame's key presses for tests that drive gInterface without gDev's poll:
// each key goes down and up through the platform, so its character is typed
// the way the program sees it, and is marked just pressed in gDev.

#include <vector>

#include "engine/dev/znDev.h"
#include "platform/win32/internal/KeyboardState.h"

inline void PressKeys(const std::vector<int>& keys)
{
    for (int vk : keys)
    {
        Platform::SetKeyDown(vk, true);
        Platform::SetKeyDown(vk, false);
        gDev.mKeys[vk].justPressed = true;
    }
    gDev.mTypedCount = Platform::TakeTypedCharacters(gDev.mTyped, znDev::MAX_TYPED);
    // The press and the release, taken as two polls would take them, so the
    // next frame's keys start clean.
    for (int vk : keys)
    {
        GetAsyncKeyState(vk);
        GetAsyncKeyState(vk);
    }
}
