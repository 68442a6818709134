#pragma once
// Base of the game's modes. One mode is current; modes on the kernel's active
// list run alongside it. A mode whose done flag is set is terminated and
// deleted by the kernel at the start of the next frame.

#include "engine/kernel/znGameObject.h"

class znGameMode : public znGameObject
{
public:
    znGameMode() : mDone(false) {}

    // Clears the done flag.
    bool Init() override
    {
        mDone = false;
        return true;
    }

    bool IsDone() const { return mDone; }
    void SetDone() { mDone = true; }

    bool mDone;
};
