/*
 * Fills the row tables, which hold zeros until Init runs, and tests for cells by parity.
 */
#include "game/BoardLattice.h"

BoardLattice::BoardLattice() : mRowY(), mCellsInRow() {}

void BoardLattice::Init()
{
    for (int row = 0; row < ROWS; row++)
    {
        // Higher rows have smaller y: row 13 is at 518 - 36 * 13 = 50.
        mRowY[row] = static_cast<float>(ORIGIN_Y - STEP * row);
        mCellsInRow[row] = (row & 1) == 0 ? 7 : 6;
    }
}

bool BoardLattice::IsCell(int row, int col)
{
    return row >= 0 && row < ROWS && col >= 0 && col < COLS && ((row ^ col) & 1) == 0;
}
