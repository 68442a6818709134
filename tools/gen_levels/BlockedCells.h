#pragma once
// Picks a level's blocked cells: mirrored left to right, never in the top two
// rows, and leaving every free cell a path down from the spawn row, so that
// no hole stays empty once its blocks are matched away.

#include <cstdint>

#include "tools/gen_levels/LevelRecord.h"

class BlockedCells
{
public:
    // The rows that may hold blocked cells are 0 to LAST_ROW.
    static constexpr int LAST_ROW = 10;

    explicit BlockedCells(uint32_t seed) : mState(seed) {}

    // Blocks count cells of board (free on entry); false when no layout
    // was found.
    bool Pick(int count, bool (&board)[BOARD_ROWS][BOARD_COLUMNS]);

    static bool IsCell(int row, int column);
    // True when every free cell can be reached by falling from the spawn row.
    static bool EveryFreeCellIsFed(const bool (&board)[BOARD_ROWS][BOARD_COLUMNS]);

private:
    int Next(int below);

    uint32_t mState;
};
