/*
 * Keeps the level records and, as they are committed, notes which one first brings in each special
 * type. Load resets everything and lets a LevelFileReader call Commit for each level it finishes,
 * so a failed load leaves the defaults.
 */
#include "game/LevelTable.h"

#include "game/LevelFileReader.h"

LevelTable::LevelTable()
{
    Reset();
}

void LevelTable::Reset()
{
    for (int i = 0; i < RECORDS; ++i)
    {
        mRecords[i] = LevelDef();
        mCommitted[i] = false;
    }
    for (int& first : mFirstLevels)
    {
        first = -1;
    }
}

bool LevelTable::Load(const char* fileName)
{
    Reset();
    LevelFileReader reader(*this);
    return reader.Read(fileName);
}

void LevelTable::Commit(int index, const LevelDef& values)
{
    // An index of -1, as IndexOf gives, is dropped here.
    if (GetRecord(index) == nullptr)
    {
        return;
    }
    mRecords[index] = values;
    mCommitted[index] = true;
    for (int i = 0; i < LevelDef::SPECIALS; ++i)
    {
        const bool bringsIn = values.mSpecialLimits[i] != 0 || values.mSpecialWeights[i] != 0.0f;
        // First means first committed, not lowest index: if record 12 is committed before record
        // 5, 12 stays.
        if (mFirstLevels[i] < 0 && bringsIn)
        {
            mFirstLevels[i] = index;
        }
    }
}

int LevelTable::IndexOf(int city, int level)
{
    if (city < 0 || city >= CITIES || level < 0 || level >= LEVELS)
    {
        return -1;
    }
    return city * LEVELS + level;
}

const LevelDef* LevelTable::GetRecord(int index) const
{
    return index >= 0 && index < RECORDS ? &mRecords[index] : nullptr;
}

int LevelTable::GetFirstLevelIndex(int type) const
{
    const int i = type - LevelDef::FIRST_SPECIAL;
    return i >= 0 && i < LevelDef::SPECIALS ? mFirstLevels[i] : -1;
}

const LevelDef* LevelTable::GetFirstLevel(int type) const
{
    return GetRecord(GetFirstLevelIndex(type));
}

int LevelTable::CountCommitted() const
{
    int count = 0;
    // A record committed twice counts once.
    for (const bool committed : mCommitted)
    {
        count += committed ? 1 : 0;
    }
    return count;
}
