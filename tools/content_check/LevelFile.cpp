/*
 * Keeps each line whose first character is neither '#' nor white space, tags B lines with a
 * counted-down row, and files a record when the next L line arrives. A closing L line is therefore
 * kept in mLines but not committed.
 */
#include "tools/content_check/LevelFile.h"

#include <cctype>
#include <cstdio>
#include <sstream>

LevelFile::LevelFile(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line[0] != '#' && !isspace(static_cast<unsigned char>(line[0])))
        {
            Read(number, line);
        }
    }
}

int LevelFile::RecordOf(const std::string& line)
{
    int city = 0;
    int level = 0;
    if (int(line.size()) < VALUES_START || sscanf(line.c_str() + VALUES_START, "%d %d", &city, &level) != 2 ||
        city < 1 || city > CITIES || level < 1 || level > LEVELS)
    {
        return -1;
    }
    // City 3, level 4 gives 2 * 10 + 3 = 23.
    return (city - 1) * LEVELS + (level - 1);
}

bool LevelFile::IsCell(int row, int column)
{
    // Row 13 passes too: it is the spawn row above the board.
    return row >= 0 && row <= ROWS && column >= 0 && column < COLUMNS && row % 2 == column % 2;
}

void LevelFile::Read(int number, const std::string& text)
{
    const std::string key = KeyOf(text);
    int row = -1;
    if (key == "L")
    {
        Commit();
        mSelected = RecordOf(text);
        mSelectedLine = number;
    }
    else if (key == "B")
    {
        row = mRow;
        mRow = mRow == 0 ? ROWS - 1 : mRow - 1;
    }
    mLines.push_back({number, text, row});
}

void LevelFile::Commit()
{
    // Still -1 before the first L line, or after one that names no record.
    if (mSelected >= 0)
    {
        mRecordLines[mSelected] = mSelectedLine;
        mOrder.push_back(mSelected);
    }
}
