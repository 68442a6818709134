#pragma once
// The hundred levels' numbers: time falls and the blocks to collect rise from
// the first level to the last, each city brings in one special type, and
// blocked cells grow in number city by city.

#include "tools/gen_levels/LevelRecord.h"

class LevelPlan
{
public:
    static constexpr int CITY_COUNT = 10;
    static constexpr int LEVELS_PER_CITY = 10;
    static constexpr int LEVEL_COUNT = CITY_COUNT * LEVELS_PER_CITY;

    // index = (city - 1) * 10 + (level - 1); false when no blocked-cell
    // layout was found.
    static bool Make(int index, LevelRecord& record);

private:
    static void SetRequirements(int index, LevelRecord& record);
    static void SetSpecials(int city, LevelRecord& record);
};
