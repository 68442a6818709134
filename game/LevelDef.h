#pragma once
// One level's record: time, bonus rules, requirements, special-block rules
// and blocked cells.

#include <cstdint>

struct LevelDef
{
    static constexpr int KINDS = 7;
    static constexpr int SPECIALS = 7;
    static constexpr int FIRST_SPECIAL = 8;
    static constexpr int NO_SPECIAL = 7;
    static constexpr int BOARD_ROWS = 14;
    static constexpr int BOARD_COLS = 13;

    // The special type made by a group of 5 or more, drawn by the FM weights;
    // NO_SPECIAL when none is chosen.
    int DrawMatchSpecial() const;

    float mTime = 60.0f;
    float mBonusPerBlock = 1.0f;
    float mSpecialInterval = 0.0f;
    int32_t mRequired[KINDS] = {};
    int32_t mSpontaneousMost[SPECIALS] = {};
    float mFT[SPECIALS] = {};
    float mMatchWeights[SPECIALS] = {};
    // Index row * 13 + col; non-zero is a blocked cell.
    uint8_t mBoard[BOARD_ROWS * BOARD_COLS] = {};
    int32_t mReserved = 0;
};
