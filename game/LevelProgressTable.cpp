/*
 * Reads and writes level results straight in the save bytes it was given, so there is no copy to
 * keep in step with them. Calls for one level go through EntryOf, whose null stands for a place
 * outside the table; the calls for the whole table step over the entries themselves.
 */
#include "game/LevelProgressTable.h"

#include <algorithm>

#include "game/SaveBytes.h"

namespace
{

constexpr int DONE = 0;
constexpr int BEST_SCORE = 4;

} // namespace

uint8_t* LevelProgressTable::EntryOf(int city, int level) const
{
    if (city < 0 || city >= CITIES || level < 0 || level >= LEVELS)
    {
        return nullptr;
    }
    // City 2, level 3 starts at byte (2 * 10 + 3) * 8 = 184.
    return mBytes + (city * LEVELS + level) * ENTRY_SIZE;
}

bool LevelProgressTable::IsDone(int city, int level) const
{
    const uint8_t* entry = EntryOf(city, level);
    return entry != nullptr && entry[DONE] != 0;
}

int32_t LevelProgressTable::GetBestScore(int city, int level) const
{
    const uint8_t* entry = EntryOf(city, level);
    return entry != nullptr ? SaveBytes::ReadInt32(entry + BEST_SCORE) : 0;
}

bool LevelProgressTable::IsUnlocked(int city, int level) const
{
    if (EntryOf(city, level) == nullptr)
    {
        return false;
    }
    if (IsDone(city, level) || (city == 0 && level == 0))
    {
        return true;
    }
    // A city's first level hangs on the last level of the city before. City 0, level 0 has
    // returned above, so city - 1 stays in range.
    return level > 0 ? IsDone(city, level - 1) : IsDone(city - 1, LEVELS - 1);
}

bool LevelProgressTable::RecordResult(int city, int level, int32_t score)
{
    uint8_t* entry = EntryOf(city, level);
    if (entry == nullptr)
    {
        return false;
    }
    // Counted on each call, so playing a done level again counts again.
    mStatistics.Add(ProfileStatistics::LEVELS_COMPLETED, 1);
    entry[DONE] = 1;
    if (score <= SaveBytes::ReadInt32(entry + BEST_SCORE))
    {
        return false;
    }
    SaveBytes::WriteInt32(entry + BEST_SCORE, score);
    return true;
}

bool LevelProgressTable::AllDone() const
{
    for (int i = 0; i < CITIES * LEVELS; ++i)
    {
        if (mBytes[i * ENTRY_SIZE + DONE] == 0)
        {
            return false;
        }
    }
    return true;
}

int32_t LevelProgressTable::TotalScore() const
{
    // A hundred int32 scores fit in 64 bits, so only the result needs clamping.
    int64_t sum = 0;
    for (int i = 0; i < CITIES * LEVELS; ++i)
    {
        sum += SaveBytes::ReadInt32(mBytes + i * ENTRY_SIZE + BEST_SCORE);
    }
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void LevelProgressTable::Clear()
{
    for (int i = 0; i < CITIES * LEVELS; ++i)
    {
        mBytes[i * ENTRY_SIZE + DONE] = 0;
        SaveBytes::WriteInt32(mBytes + i * ENTRY_SIZE + BEST_SCORE, 0);
    }
}
