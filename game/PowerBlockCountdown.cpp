/*
 * Counts the level's interval down by frame time and then turns a randomly picked plain block into
 * a special. Update does the timing and calls Pick once the time is up and the board is ready;
 * Pick tests random places with IsCandidate and, in its first tries, also StandsApart. Start has
 * to come first, since Update does nothing without a level. The sign of the countdown holds the
 * state: positive is running, zero is off, negative is due.
 */
#include "game/PowerBlockCountdown.h"

#include "engine/math/znMath.h"
#include "game/Block.h"
#include "game/MngBlocks.h"

namespace
{

// The four diagonal directions: row step, column step.
const int DIAGONALS[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};

bool Unmovable(const Block& block)
{
    return block.mType == BLOCK_TYPE_FIXED || block.mType == BLOCK_TYPE_BLOCKED;
}

bool KindsDiffer(const Block* a, const Block* b)
{
    // A missing block counts as different, so the board's edge or a gap never makes StandsApart
    // refuse a place.
    return a == nullptr || b == nullptr || a->mKind != b->mKind;
}

} // namespace

void PowerBlockCountdown::Start(const LevelDef& level)
{
    // Only the address is kept, so the level must outlive its use here.
    mLevel = &level;
    mCountdown = level.mSpecialInterval;
    for (int32_t& made : mMade)
    {
        made = 0;
    }
}

int PowerBlockCountdown::GetMade(int type) const
{
    const int index = type - LevelDef::FIRST_SPECIAL;
    return index >= 0 && index < LevelDef::SPECIALS ? mMade[index] : 0;
}

Block* PowerBlockCountdown::Update(float dt, bool boardReady, MngBlocks& board)
{
    // TS 0 keeps the countdown at exactly 0: the level makes none.
    if (mLevel == nullptr || mCountdown == 0.0f)
    {
        return nullptr;
    }
    if (mCountdown > 0.0f)
    {
        mCountdown -= dt;
        if (mCountdown > 0.0f)
        {
            return nullptr;
        }
        // A fixed negative value replaces the remainder, because landing on exactly 0 would read
        // as a level without specials and stop the countdown for good.
        mCountdown = DUE;
    }
    // Until the board is ready the countdown stays at DUE, so each later frame asks again.
    return boardReady ? Pick(board) : nullptr;
}

Block* PowerBlockCountdown::Pick(MngBlocks& board)
{
    for (int attempt = 0; attempt < TRIES; ++attempt)
    {
        const int row = znMath::RandInt(FIRST_ROW, LAST_ROW);
        const int col = znMath::RandInt(FIRST_COL, LAST_COL);
        Block* const block = board.BlockAt(row, col);
        const bool strict = attempt < STRICT_TRIES;
        // The null test must come first, as the checks after it use the block.
        if (block == nullptr || !IsCandidate(board, *block) || (strict && !StandsApart(board, *block)))
        {
            continue;
        }
        const int type = mLevel->DrawSpontaneousSpecial(mMade, strict);
        if (type == LevelDef::NO_SPECIAL)
        {
            // With no type to be had, the next attempt comes after half the interval: 10 seconds
            // for an interval of 20.
            mCountdown = mLevel->mSpecialInterval * 0.5f;
            return nullptr;
        }
        block->MakeSpecial(type);
        mMade[type - LevelDef::FIRST_SPECIAL]++;
        mCountdown = mLevel->mSpecialInterval;
        return block;
    }
    // No place was found in all tries. The countdown is still DUE, so the next frame with a ready
    // board tries again.
    return nullptr;
}

// A plain block whose four diagonal neighbours are blocks that can move.
bool PowerBlockCountdown::IsCandidate(const MngBlocks& board, const Block& block)
{
    // Depends on the order of the type values: those from BLOCK_TYPE_NONE up are not plain.
    if (block.mType >= BLOCK_TYPE_NONE)
    {
        return false;
    }
    for (const int* step : DIAGONALS)
    {
        const Block* const neighbour = board.BlockAt(block.mRow + step[0], block.mCol + step[1]);
        if (neighbour == nullptr || Unmovable(*neighbour))
        {
            return false;
        }
    }
    return true;
}

// Opposite neighbours differ, and no neighbour matches the block beyond it.
bool PowerBlockCountdown::StandsApart(const MngBlocks& board, const Block& block)
{
    const int row = block.mRow;
    const int col = block.mCol;
    // A wildcard would join two equal blocks on either side of it. For a block at row 5, column 5
    // this compares (6,4) with (4,6), then (6,6) with (4,4).
    if (!KindsDiffer(board.BlockAt(row + 1, col - 1), board.BlockAt(row - 1, col + 1)) ||
        !KindsDiffer(board.BlockAt(row + 1, col + 1), board.BlockAt(row - 1, col - 1)))
    {
        return false;
    }
    for (const int* step : DIAGONALS)
    {
        // Two equal blocks in a line outward would match with the wildcard as the third: from
        // (5,5), the first step compares (6,4) with (7,3).
        if (!KindsDiffer(board.BlockAt(row + step[0], col + step[1]),
                         board.BlockAt(row + 2 * step[0], col + 2 * step[1])))
        {
            return false;
        }
    }
    return true;
}
