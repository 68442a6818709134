#pragma once
// The five managers a level is played with, wired to each other and to the
// screen they play on: the board tells combo, score and clock of each step's
// groups, and collected blocks fly to the requirements, the clock and the
// score. They run on the kernel's active list in this order.

#include "game/MngBlocks.h"
#include "game/MngMatchAndCombo.h"
#include "game/MngReqs.h"
#include "game/MngScore.h"
#include "game/MngTimer.h"

class PlayScreen;

class PlayManagers
{
public:
    explicit PlayManagers(PlayScreen& screen);
    PlayManagers(const PlayManagers&) = delete;
    PlayManagers& operator=(const PlayManagers&) = delete;

    // Onto the kernel's active list, board first.
    void PushActive();

    MngBlocks mBlocks;
    MngMatchAndCombo mCombo;
    MngReqs mReqs{mBlocks};
    MngTimer mTimer;
    MngScore mScore;
};
