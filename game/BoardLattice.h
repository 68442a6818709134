#pragma once
// The staggered board: 14 rows (0 at the bottom, 13 the spawn row) by 13
// columns, a cell only where row and column have equal parity. Every block
// rests on the two cells diagonally below it.

#include <cstdint>

class BoardLattice
{
public:
    static constexpr int ROWS = 14;
    static constexpr int COLS = 13;
    static constexpr int SPAWN_ROW = 13;
    // Rows 0-12 are seen; they hold 85 cells, 91 with the spawn row.
    static constexpr int VISIBLE_ROWS = 13;
    static constexpr int VISIBLE_CELLS = 85;
    static constexpr int ALL_CELLS = 91;
    static constexpr int CELL_SIZE = 72;
    static constexpr int ORIGIN_X = 286;
    static constexpr int ORIGIN_Y = 518;
    static constexpr int STEP = 36;
    static constexpr int NEIGHBOUR_COUNT = 4;

    // Diagonal neighbours in the order every walk takes them: upper-left,
    // lower-right, upper-right, lower-left.
    struct Offset
    {
        int row;
        int col;
    };
    static constexpr Offset NEIGHBOURS[NEIGHBOUR_COUNT] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}};

    BoardLattice();

    // Fills the row tables.
    void Init();

    static bool IsCell(int row, int col);
    // Top-left corner of a cell's 72 x 72 box.
    static float CellX(int col) { return static_cast<float>(ORIGIN_X + STEP * col); }
    float RowY(int row) const { return mRowY[row]; }
    int CellsInRow(int row) const { return mCellsInRow[row]; }
    // The first column of a row: its parity.
    static int FirstCol(int row) { return row & 1; }

    float mRowY[ROWS];
    int32_t mCellsInRow[ROWS];
};
