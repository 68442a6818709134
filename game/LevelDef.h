#pragma once
// One level's rules: its time, bonus, the blocks to collect, which special
// blocks it may make and the blocked cells of its board. Read from level.def
// by LevelFileReader; the play screen and the managers read it.

#include <cstdint>

class LevelDef
{
public:
    static constexpr int KINDS = 7;
    // Special types 8 to 14, index type - FIRST_SPECIAL.
    static constexpr int SPECIALS = 7;
    static constexpr int FIRST_SPECIAL = 8;
    static constexpr int NO_SPECIAL = 7;
    static constexpr int WILDCARD = 10;
    static constexpr int BLOCKED_CELL = 14;
    static constexpr int ROWS = 14;
    static constexpr int COLUMNS = 13;

    // The type of the special a match of 5 or more makes, NO_SPECIAL for none.
    int DrawMatchSpecial() const;
    // The type of the next spontaneous special; counts holds how many of each
    // special type were made so far. NO_SPECIAL, without a draw, when the
    // level allows none.
    int DrawSpontaneousSpecial(const int32_t counts[SPECIALS], bool wildcardAllowed) const;

    // False outside the board.
    bool IsBlocked(int row, int col) const;
    void SetBlocked(int row, int col, bool blocked);

    // TI: seconds to play.
    float mTime = 60.0f;
    // TM: bonus seconds per matched block beyond two.
    float mBonusTime = 1.0f;
    // TS: seconds between spontaneous specials.
    float mSpecialInterval = 0.0f;
    // R: blocks of each kind to collect.
    int32_t mRequired[KINDS] = {};
    // M: the most spontaneous specials of each type.
    int32_t mSpecialLimits[SPECIALS] = {};
    // FT: kept as the file gives it; nothing reads it.
    float mSpecialFT[SPECIALS] = {};
    // FM: weights of the special a match of 5 or more makes.
    float mSpecialWeights[SPECIALS] = {};
    // Index row * COLUMNS + col; non-zero is a blocked cell.
    uint8_t mBoard[ROWS * COLUMNS] = {};
    int32_t mReserved = 0;
};
