/*
 * Keeps the group's cells packed at the front of a fixed array.
 */
#include "game/MatchGroup.h"

void MatchGroup::Clear()
{
    // Needed before the first Add on a group whose count was not initialised.
    mCount = 0;
    for (MatchEntry& entry : mEntries)
    {
        entry = MatchEntry{-1, -1, -1, -1};
    }
}

bool MatchGroup::Contains(int row, int col) const
{
    for (int i = 0; i < mCount; i++)
    {
        if (mEntries[i].row == row && mEntries[i].col == col)
        {
            return true;
        }
    }
    return false;
}

bool MatchGroup::Add(const MatchEntry& entry)
{
    // A full group refuses entries instead of overwriting.
    if (mCount >= MAX_ENTRIES || Contains(entry.row, entry.col))
    {
        return false;
    }
    mEntries[mCount++] = entry;
    return true;
}
