#pragma once
// One level as level.def describes it; cities and levels count from 1.

constexpr int KIND_COUNT = 7;
constexpr int SPECIAL_COUNT = 7;
// Special types are 8 to 14; index = type - FIRST_SPECIAL.
constexpr int FIRST_SPECIAL = 8;
constexpr int BOARD_ROWS = 13;
constexpr int BOARD_COLUMNS = 13;

struct LevelRecord
{
    int city = 0;
    int level = 0;
    float time = 0.0f;
    float bonusPerBlock = 0.0f;
    float specialInterval = 0.0f;
    int required[KIND_COUNT] = {};
    int specialLimit[SPECIAL_COUNT] = {};
    float specialFlag[SPECIAL_COUNT] = {};
    float matchWeight[SPECIAL_COUNT] = {};
    // [row][column], row 0 at the bottom.
    bool blocked[BOARD_ROWS][BOARD_COLUMNS] = {};
};
