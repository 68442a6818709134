#include "tools/boardsim/RunJudge.h"

RunOutcome RunJudge::Judge(const Board& board, int frames)
{
    if (board.ready && board.requirementsMet)
    {
        return RUN_WON;
    }
    if (board.ready && !board.hasMove)
    {
        if (++mNoMoveUpdates > NO_MOVE_UPDATES)
        {
            return RUN_NO_MOVE;
        }
    }
    else
    {
        mNoMoveUpdates = 0;
    }
    if (board.ready && board.timeLeft <= 0.0f)
    {
        return RUN_TIME;
    }
    return frames >= CAP_FRAMES ? RUN_CAP : RUN_PLAYING;
}

const char* RunJudge::Name(RunOutcome outcome)
{
    static const char* const NAMES[] = {"playing", "won", "time", "nomove", "cap"};
    return NAMES[outcome];
}
