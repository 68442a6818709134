/*
 * Turns the level judge's verdict into a run outcome and gives outcomes their printed names.
 */
#include "tools/boardsim/RunJudge.h"

RunOutcome RunJudge::Judge(const Board& board, int frames)
{
    // Indexed by LevelJudge's result, whose order puts no move before time, unlike RunOutcome.
    static const RunOutcome OUTCOMES[] = {RUN_PLAYING, RUN_WON, RUN_NO_MOVE, RUN_TIME};
    const RunOutcome outcome = OUTCOMES[mLevel.Update(board, true)];
    // The cap applies only to a run still playing, so a win on the capping update stays a win.
    return outcome == RUN_PLAYING && frames >= CAP_FRAMES ? RUN_CAP : outcome;
}

const char* RunJudge::Name(RunOutcome outcome)
{
    static const char* const NAMES[] = {"playing", "won", "time", "nomove", "cap"};
    return NAMES[outcome];
}
