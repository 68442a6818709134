#pragma once
// level.def as lines: every used line with its number, the records in the
// order the file gives them, the L line of each record and the board row of
// each B line, for the checks of form and order. The values are read by the
// game's own level table.

#include <string>
#include <vector>

class LevelFile
{
public:
    static constexpr int CITIES = 10;
    static constexpr int LEVELS = 10;
    static constexpr int RECORDS = CITIES * LEVELS;
    static constexpr int ROWS = 13;
    static constexpr int COLUMNS = 13;
    // A line's values start at its fourth character.
    static constexpr int VALUES_START = 3;

    struct Line
    {
        int number;
        std::string text;
        // For a B line, the board row it fills (row 0 at the bottom); else -1.
        int row;
    };

    explicit LevelFile(const std::string& text);

    // The record an L line selects, counted from 0; -1 when it names none.
    static int RecordOf(const std::string& line);
    static std::string KeyOf(const std::string& line) { return line.substr(0, line.find(' ')); }
    // Whether the lattice has a cell there: row and column of one parity.
    static bool IsCell(int row, int column);

    // The number of the L line whose values a record took; 0 when none.
    int LineOf(int record) const { return record >= 0 && record < RECORDS ? mRecordLines[record] : 0; }

    std::vector<Line> mLines;
    // The records in the order the file gives them.
    std::vector<int> mOrder;

private:
    void Read(int number, const std::string& text);
    void Commit();

    int mRecordLines[RECORDS] = {};
    int mSelected = -1;
    int mSelectedLine = 0;
    // B rows run from the top down and on across records, as the game reads them.
    int mRow = ROWS - 1;
};
