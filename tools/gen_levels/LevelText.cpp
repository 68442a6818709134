/*
 * Each record is appended to one growing text as keyed lines in a fixed order, with its board rows
 * last. Add also remembers the record's city and level, which Finish needs for the closing line.
 */
#include "tools/gen_levels/LevelText.h"

#include <cstdio>

namespace
{

// Whole numbers print without a fraction.
std::string Number(float value)
{
    char text[32];
    // Six significant digits hide float noise: 0.46f prints as 0.46 and 180 as 180.
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

template <typename T, int N> std::string Numbers(const T (&values)[N])
{
    std::string text;
    for (const T value : values)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += Number(static_cast<float>(value));
    }
    return text;
}

} // namespace

void LevelText::Add(const LevelRecord& record)
{
    mLastPlace = std::to_string(record.city) + " " + std::to_string(record.level);
    Line("L", mLastPlace);
    Line("TI", Number(record.time));
    Line("TM", Number(record.bonusPerBlock));
    Line("TS", Number(record.specialInterval));
    Line("R", Numbers(record.required));
    Line("M", Numbers(record.specialLimit));
    Line("FT", Numbers(record.specialFlag));
    Line("FM", Numbers(record.matchWeight));
    // The first board line is the top row.
    for (int row = BOARD_ROWS - 1; row >= 0; --row)
    {
        std::string cells;
        for (const bool blocked : record.blocked[row])
        {
            cells += blocked ? '1' : '0';
        }
        Line("B", cells);
    }
}

// The stored text is left unchanged, so calling this twice does not add a second closing line.
std::string LevelText::Finish() const
{
    return mText + "L  " + mLastPlace + "\n";
}

void LevelText::Line(const char* key, const std::string& values)
{
    mText += key;
    // The second character of a one-letter key is its terminator, so keys must not be empty.
    mText += key[1] == 0 ? "  " : " ";
    mText += values;
    mText += '\n';
}
