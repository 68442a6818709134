#include "tools/gen_levels/LevelPlan.h"

#include <cmath>

#include "tools/gen_levels/BlockedCells.h"

namespace
{

constexpr float FIRST_TIME = 180.0f;
constexpr float LAST_TIME = 90.0f;
constexpr int FIRST_REQUIRED = 24;
constexpr int LAST_REQUIRED = 150;
// Levels asking for one more kind of block than the level before.
constexpr int LEVELS_PER_KIND = 12;
constexpr int FIRST_KINDS = 3;

// By city, from the first.
const float BONUS_PER_BLOCK[LevelPlan::CITY_COUNT] = {0.5f,  0.46f, 0.42f, 0.38f, 0.34f,
                                                      0.30f, 0.26f, 0.22f, 0.18f, 0.14f};
const float SPECIAL_INTERVAL[LevelPlan::CITY_COUNT] = {0, 20, 18, 17, 16, 15, 14, 13, 12, 12};
const int BLOCKED_CELLS[LevelPlan::CITY_COUNT] = {0, 0, 2, 2, 3, 4, 4, 4, 5, 5};

// Each special type from the city (counted from 0) that brings it in: how
// many the play screen may make on its own in a level, and its weight for a
// match of five. Blocked cells come from the board rows alone.
const struct
{
    int firstCity;
    int limit;
    float matchWeight;
} SPECIALS[SPECIAL_COUNT] = {
    {1, 2, 3.0f},  // 8 area blast
    {4, 1, 1.0f},  // 9 kind clear
    {6, 2, 2.0f},  // 10 wildcard
    {3, 2, 2.0f},  // 11 score bonus
    {2, 2, 2.0f},  // 12 time bonus
    {5, 1, 0.0f},  // 13 fixed
    {99, 0, 0.0f}, // 14 blocked cell
};

int Between(int first, int last, int index)
{
    return static_cast<int>(std::lround(first + double(last - first) * index / (LevelPlan::LEVEL_COUNT - 1)));
}

} // namespace

bool LevelPlan::Make(int index, LevelRecord& record)
{
    const int city = index / LEVELS_PER_CITY;
    record = LevelRecord();
    record.city = city + 1;
    record.level = index % LEVELS_PER_CITY + 1;
    record.time = static_cast<float>(Between(int(FIRST_TIME), int(LAST_TIME), index));
    record.bonusPerBlock = BONUS_PER_BLOCK[city];
    record.specialInterval = SPECIAL_INTERVAL[city];
    SetRequirements(index, record);
    SetSpecials(city, record);
    BlockedCells picker(static_cast<uint32_t>(index + 1));
    return picker.Pick(BLOCKED_CELLS[city], record.blocked);
}

// The total spread evenly over a run of kinds that starts at a different
// kind each level.
void LevelPlan::SetRequirements(int index, LevelRecord& record)
{
    const int total = Between(FIRST_REQUIRED, LAST_REQUIRED, index);
    int kinds = FIRST_KINDS + index / LEVELS_PER_KIND;
    kinds = kinds < KIND_COUNT ? kinds : KIND_COUNT;
    const int first = index * 3 % KIND_COUNT;
    for (int i = 0; i < kinds; ++i)
    {
        record.required[(first + i) % KIND_COUNT] = total / kinds + (i < total % kinds ? 1 : 0);
    }
}

void LevelPlan::SetSpecials(int city, LevelRecord& record)
{
    for (int i = 0; i < SPECIAL_COUNT; ++i)
    {
        if (city < SPECIALS[i].firstCity)
        {
            continue;
        }
        record.specialLimit[i] = SPECIALS[i].limit;
        record.specialFlag[i] = SPECIALS[i].limit > 0 ? 1.0f : 0.0f;
        record.matchWeight[i] = SPECIALS[i].matchWeight;
    }
}
