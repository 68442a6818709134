/*
 * Counts ready time toward DELAY, then marks the two blocks of the board's hint move. A board that
 * is not ready, a newly lit hint or Reset sets the clock back to 0; a missing move or an already
 * hinted block just holds it.
 */
#include "game/HintRoutine.h"

#include "engine/sys/znTrace.h"
#include "game/Block.h"
#include "game/BoardLattice.h"
#include "game/MngBlocks.h"

bool HintRoutine::Update(float dt, bool boardReady, bool firstVisit, MngBlocks& board)
{
    if (!boardReady)
    {
        mClock = 0.0f;
        return false;
    }
    int row = 0;
    int col = 0;
    int dir = 0;
    if (!board.GetHint(&row, &col, &dir))
    {
        return false;
    }
    Block* const block = board.BlockAt(row, col);
    // The target lies in row - 1: from (5, 4) it is (4, 5) or (4, 3).
    Block* const target = board.BlockAt(row - 1, dir == Block::DOWN_RIGHT ? col + 1 : col - 1);
    if (block == nullptr || target == nullptr || block->mHinted != 0)
    {
        return false;
    }
    mClock += dt;
    if (mClock <= DELAY && !firstVisit)
    {
        return false;
    }
    block->SetHint(true, dir);
    target->SetHint(true, -1);
    const int half = BoardLattice::CELL_SIZE / 2;
    znTrace::Line("hint %d %d %d %d", int(block->mX) + half, int(block->mY) + half, int(target->mX) + half,
                  int(target->mY) + half);
    mClock = 0.0f;
    return true;
}
