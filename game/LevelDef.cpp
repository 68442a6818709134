#include "game/LevelDef.h"

#include "engine/math/znMath.h"

namespace
{

bool IsOnBoard(int row, int col)
{
    return row >= 0 && row < LevelDef::ROWS && col >= 0 && col < LevelDef::COLUMNS;
}

// Whether the play screen may make spontaneous specials of a type at all.
bool IsSpontaneousType(int type, bool wildcardAllowed)
{
    if (type == LevelDef::BLOCKED_CELL)
    {
        return false;
    }
    return type != LevelDef::WILDCARD || wildcardAllowed;
}

} // namespace

int LevelDef::DrawMatchSpecial() const
{
    float sum = 0.0f;
    for (const float weight : mSpecialWeights)
    {
        sum += weight;
    }
    float left = znMath::RandFloat(0.0f, sum);
    for (int i = 0; i < SPECIALS; ++i)
    {
        if (left < mSpecialWeights[i])
        {
            return FIRST_SPECIAL + i;
        }
        left -= mSpecialWeights[i];
    }
    return NO_SPECIAL;
}

int LevelDef::DrawSpontaneousSpecial(const int32_t counts[SPECIALS], bool wildcardAllowed) const
{
    int allowed[SPECIALS];
    int count = 0;
    for (int i = 0; i < SPECIALS; ++i)
    {
        if (counts[i] < mSpecialLimits[i] && IsSpontaneousType(FIRST_SPECIAL + i, wildcardAllowed))
        {
            allowed[count++] = FIRST_SPECIAL + i;
        }
    }
    if (count == 0)
    {
        return NO_SPECIAL;
    }
    return allowed[znMath::RandInt(0, count - 1)];
}

bool LevelDef::IsBlocked(int row, int col) const
{
    return IsOnBoard(row, col) && mBoard[row * COLUMNS + col] != 0;
}

void LevelDef::SetBlocked(int row, int col, bool blocked)
{
    if (IsOnBoard(row, col))
    {
        mBoard[row * COLUMNS + col] = blocked ? 1 : 0;
    }
}
