#include "tools/content_check/LevelFile.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace
{

template <typename T> std::vector<T> Values(const std::string& line)
{
    std::istringstream in(line.size() > 3 ? line.substr(3) : "");
    std::vector<T> values;
    T value;
    while (in >> value)
    {
        values.push_back(value);
    }
    return values;
}

// The first value of the line, 0 when it has none.
float FirstValue(const std::string& line)
{
    const std::vector<float> values = Values<float>(line);
    return values.empty() ? 0.0f : values[0];
}

} // namespace

LevelFile::LevelFile(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line[0] != '#' && !isspace(static_cast<unsigned char>(line[0])))
        {
            mLines.push_back({number, line});
            Read(mLines.back());
        }
    }
}

int LevelFile::RecordOf(const std::string& line)
{
    int city = 0;
    int level = 0;
    if (line.size() < 3 || sscanf(line.c_str() + 3, "%d %d", &city, &level) != 2 || city < 1 ||
        city > CITIES || level < 1 || level > LEVELS)
    {
        return -1;
    }
    return (city - 1) * LEVELS + (level - 1);
}

bool LevelFile::IsCell(int row, int column)
{
    return row >= 0 && row <= ROWS && column >= 0 && column < COLUMNS && row % 2 == column % 2;
}

void LevelFile::Read(const Line& line)
{
    const std::string key = KeyOf(line.text);
    if (key == "L")
    {
        Commit();
        mSelected = RecordOf(line.text);
        mPending.line = line.number;
        mRow = ROWS - 1;
    }
    else if (key == "B")
    {
        for (int column = 0; column < COLUMNS && 3 + column < int(line.text.size()); ++column)
        {
            mPending.blocked[mRow][column] = line.text[3 + column] != '0';
        }
        mRow = mRow == 0 ? ROWS - 1 : mRow - 1;
    }
    else
    {
        ReadNumbers(key, line.text);
    }
}

void LevelFile::ReadNumbers(const std::string& key, const std::string& line)
{
    if (key == "TI" || key == "TM" || key == "TS")
    {
        (key == "TI" ? mPending.time : key == "TM" ? mPending.bonus : mPending.interval) = FirstValue(line);
    }
    else if (key == "R" || key == "M")
    {
        (key == "R" ? mPending.required : mPending.limits) = Values<int>(line);
    }
    else if (key == "FT" || key == "FM")
    {
        (key == "FT" ? mPending.flags : mPending.weights) = Values<float>(line);
    }
}

void LevelFile::Commit()
{
    if (mSelected >= 0 && mSelected < RECORDS)
    {
        mLevels[mSelected] = mPending;
        mOrder.push_back(mSelected);
    }
}
