#pragma once
// How a run ends: as the play screen judges a level (adventure rules), plus
// the driver's cap on the time played.

#include "game/LevelJudge.h"

enum RunOutcome
{
    RUN_PLAYING,
    RUN_WON,
    RUN_TIME,
    RUN_NO_MOVE,
    RUN_CAP,
};

class RunJudge
{
public:
    static constexpr int CAP_FRAMES = 360000;

    typedef LevelJudge::Board Board;

    void Reset() { mLevel.Reset(); }
    // frames: updates played so far, this one included.
    RunOutcome Judge(const Board& board, int frames);

    static const char* Name(RunOutcome outcome);

private:
    LevelJudge mLevel;
};
