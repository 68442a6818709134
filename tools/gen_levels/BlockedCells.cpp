/*
 * Random mirrored pairs are tried on a copy of the board and kept only if every free cell can
 * still be fed from above. Cells exist only where row and column are both even or both odd. The
 * seed alone fixes the sequence of draws, so adding or reordering calls to Next changes the
 * layouts.
 */
#include "tools/gen_levels/BlockedCells.h"

#include <cstring>

namespace
{

constexpr int MIDDLE_COLUMN = BOARD_COLUMNS / 2;
constexpr int TRIES = 2000;

} // namespace

bool BlockedCells::IsCell(int row, int column)
{
    return row >= 0 && row < BOARD_ROWS && column >= 0 && column < BOARD_COLUMNS && row % 2 == column % 2;
}

// A block reaches a cell sliding down from either upper diagonal neighbour;
// the spawn row above row 12 feeds every cell of row 12.
bool BlockedCells::EveryFreeCellIsFed(const bool (&board)[BOARD_ROWS][BOARD_COLUMNS])
{
    bool fed[BOARD_ROWS + 1][BOARD_COLUMNS] = {};
    for (int column = 1; column < BOARD_COLUMNS; column += 2)
    {
        fed[BOARD_ROWS][column] = true;
    }
    // Going from the top down means the row above is already settled. Blocked cells count as
    // unfed, so nothing passes through them.
    for (int row = BOARD_ROWS - 1; row >= 0; --row)
    {
        for (int column = row % 2; column < BOARD_COLUMNS; column += 2)
        {
            const bool fromLeft = column > 0 && fed[row + 1][column - 1];
            const bool fromRight = column + 1 < BOARD_COLUMNS && fed[row + 1][column + 1];
            fed[row][column] = !board[row][column] && (fromLeft || fromRight);
            if (!board[row][column] && !fed[row][column])
            {
                return false;
            }
        }
    }
    return true;
}

bool BlockedCells::Pick(int count, bool (&board)[BOARD_ROWS][BOARD_COLUMNS])
{
    int placed = 0;
    for (int tries = 0; tries < TRIES && placed < count; ++tries)
    {
        const int row = Next(LAST_ROW + 1);
        // Even rows draw 0, 2, 4 or 6 and odd rows 1, 3, 5 or 7; column 7 mirrors to 5, giving the
        // same pair.
        const int column = row % 2 + 2 * Next(MIDDLE_COLUMN / 2 + 1);
        const int mirror = BOARD_COLUMNS - 1 - column;
        // Column 6 is its own mirror, so an odd count needs it at least once.
        const int adds = column == mirror ? 1 : 2;
        if (board[row][column] || placed + adds > count)
        {
            continue;
        }
        bool tried[BOARD_ROWS][BOARD_COLUMNS];
        memcpy(tried, board, sizeof(tried));
        tried[row][column] = true;
        tried[row][mirror] = true;
        if (EveryFreeCellIsFed(tried))
        {
            memcpy(board, tried, sizeof(tried));
            placed += adds;
        }
    }
    // On failure the board keeps the cells placed so far.
    return placed == count;
}

// A fixed linear congruential sequence: the same cells on every machine.
int BlockedCells::Next(int below)
{
    // Unsigned overflow wraps by definition. The upper bits are used because the low ones repeat
    // after short cycles.
    mState = mState * 1664525u + 1013904223u;
    return static_cast<int>((mState >> 16) % static_cast<uint32_t>(below));
}
