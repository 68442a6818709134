#pragma once
// The awards mode, mode 4: the award page of the current profile, with a
// box saying so when it has won none yet. Escape or "gomm" goes back to the
// title screen; every code goes on to the game.

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/kernel/znGameMode.h"

class GMAwards : public znGameMode, public znMessageListener
{
public:
    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "GMAwards"; }

    bool OnMessage(const char* code, int value) override;

    znMessageBox mNoneWonBox;
};
