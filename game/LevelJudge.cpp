/*
 * Turns one snapshot of the board into at most one verdict per update, testing the win first so
 * that it rules out both losses in the same update.
 */
#include "game/LevelJudge.h"

void LevelJudge::Reset()
{
    mState = PLAYING;
    mIdleUpdates = 0;
}

LevelJudge::Verdict LevelJudge::Update(const Board& board, bool adventure)
{
    Verdict verdict = NONE;
    if (board.ready && adventure && board.requirementsDone && mState != WON)
    {
        mState = WON;
        verdict = WIN;
    }
    if (board.ready && !board.hasMove && mState == PLAYING)
    {
        // The sixth idle update in a row loses, as 6 > 5.
        if (++mIdleUpdates > IDLE_UPDATES)
        {
            mState = LOST;
            return NO_MOVE;
        }
    }
    else
    {
        mIdleUpdates = 0;
    }
    if (board.ready && board.timeLeft <= 0.0f && mState == PLAYING)
    {
        mState = LOST;
        return TIME_OUT;
    }
    return verdict;
}
