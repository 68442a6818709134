#pragma once
// One profile's progress through the hundred levels in the save block: per
// level a done flag (a byte, 3 unused) and the best score (int32). Index
// city * 10 + level, both counted from 0.

#include <cstdint>

#include "game/ProfileStatistics.h"

class LevelProgressTable
{
public:
    static constexpr int CITIES = 10;
    static constexpr int LEVELS = 10;
    static constexpr int ENTRY_SIZE = 8;
    static constexpr int SIZE = CITIES * LEVELS * ENTRY_SIZE;

    // The table at the given bytes; results count in the profile's
    // statistics.
    LevelProgressTable(uint8_t* bytes, ProfileStatistics statistics) : mBytes(bytes), mStatistics(statistics)
    {
    }

    // Levels outside the table are never done and have no score.
    bool IsDone(int city, int level) const;
    int32_t GetBestScore(int city, int level) const;
    // Done, or the level before it (across cities) is.
    bool IsUnlocked(int city, int level) const;
    // Counts a completed level and marks it done; true when the score beats
    // its best, which it then becomes.
    bool RecordResult(int city, int level, int32_t score);
    bool AllDone() const;
    // Held at the ends of int32.
    int32_t TotalScore() const;
    // Every level not done, best 0; unused bytes stay.
    void Clear();

private:
    // Null outside the table.
    uint8_t* EntryOf(int city, int level) const;

    uint8_t* mBytes;
    ProfileStatistics mStatistics;
};
