#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/ContentDataFolder.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

constexpr int CITIES = 10;
constexpr int LEVELS = 10;
constexpr int RECORDS = CITIES * LEVELS;
constexpr int ROWS = 13;
constexpr int COLUMNS = 13;
constexpr int SPECIALS = 7;
// Index of type 14, the blocked cell, among the special types 8 to 14.
constexpr int BLOCKED_TYPE = 6;
constexpr int MOST_BLOCKED = 12;
// Rows 11 and 12 stay free of blocked cells.
constexpr int HIGHEST_BLOCKED_ROW = 10;

// The keys of one record, in file order; then the board's rows, top first.
const char* const RECORD_KEYS[] = {"L", "TI", "TM", "TS", "R", "M", "FT", "FM"};

// Each key's line: the key, padded to three characters, then its values.
const struct
{
    const char* key;
    const char* form;
} LINE_FORMS[] = {
    {"L", R"(L  ([1-9]|10) ([1-9]|10))"},
    {"TI", R"(TI \d+(\.\d+)?)"},
    {"TM", R"(TM \d+(\.\d+)?)"},
    {"TS", R"(TS \d+(\.\d+)?)"},
    {"R", R"(R  \d+( \d+){6})"},
    {"M", R"(M  \d+( \d+){6})"},
    {"FT", R"(FT \d+(\.\d+)?( \d+(\.\d+)?){6})"},
    {"FM", R"(FM \d+(\.\d+)?( \d+(\.\d+)?){6})"},
    {"B", R"(B  [01]{13})"},
};

// Where the play screen first brings in each special type: city, level.
const struct
{
    int type;
    int city;
    int level;
} INTRODUCTIONS[] = {{8, 2, 1}, {12, 3, 1}, {11, 4, 1}, {9, 5, 1}, {13, 6, 1}, {10, 7, 1}};

struct Level
{
    float time = 0, bonus = 0, interval = 0;
    std::vector<int> required, limits;
    std::vector<float> flags, weights;
    // [row][column], row 0 at the bottom.
    bool blocked[ROWS][COLUMNS] = {};

    int RequiredTotal() const { return std::accumulate(required.begin(), required.end(), 0); }
};

// The record an L line selects, counted from 0.
int RecordOf(const std::string& line)
{
    int city = 0;
    int level = 0;
    return sscanf(line.c_str() + 3, "%d %d", &city, &level) == 2 ? (city - 1) * LEVELS + (level - 1) : -1;
}

bool IsCell(int row, int column)
{
    return row >= 0 && row <= ROWS && column >= 0 && column < COLUMNS && row % 2 == column % 2;
}

template <typename T> std::vector<T> Values(const std::string& line)
{
    std::istringstream in(line.substr(3));
    std::vector<T> values;
    T value;
    while (in >> value)
    {
        values.push_back(value);
    }
    return values;
}

// The file read the way the level table reads it: values from the fourth
// character, a record kept when the next L line comes, board rows from the
// top; also every used line, for the checks of form and order.
class LevelFile
{
public:
    explicit LevelFile(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty() && line[0] != '#' && !isspace(static_cast<unsigned char>(line[0])))
            {
                mLines.push_back(line);
                Read(line);
            }
        }
    }

    static std::string KeyOf(const std::string& line) { return line.substr(0, line.find(' ')); }

    std::vector<std::string> mLines;
    std::vector<int> mOrder;
    Level mLevels[RECORDS];

private:
    void Read(const std::string& line)
    {
        const std::string key = KeyOf(line);
        if (key == "L")
        {
            Commit();
            mSelected = RecordOf(line);
            mRow = ROWS - 1;
        }
        else if (key == "B")
        {
            for (int column = 0; column < COLUMNS && 3 + column < int(line.size()); ++column)
            {
                mPending.blocked[mRow][column] = line[3 + column] != '0';
            }
            mRow = mRow == 0 ? ROWS - 1 : mRow - 1;
        }
        else
        {
            ReadNumbers(key, line);
        }
    }

    void ReadNumbers(const std::string& key, const std::string& line)
    {
        if (key == "TI" || key == "TM" || key == "TS")
        {
            const float value = Values<float>(line).at(0);
            (key == "TI" ? mPending.time : key == "TM" ? mPending.bonus : mPending.interval) = value;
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

    void Commit()
    {
        if (mSelected >= 0 && mSelected < RECORDS)
        {
            mLevels[mSelected] = mPending;
            mOrder.push_back(mSelected);
        }
    }

    Level mPending;
    int mSelected = -1;
    int mRow = ROWS - 1;
};

class LevelsTest : public ::testing::Test
{
protected:
    static const LevelFile& File()
    {
        static const LevelFile file(ContentDataFolder::Read("level.def"));
        return file;
    }

    static const Level& At(int city, int level) { return File().mLevels[(city - 1) * LEVELS + (level - 1)]; }

    // The mean of the blocks to collect per second of the city's levels.
    static double CityPace(int city)
    {
        double sum = 0;
        for (int level = 1; level <= LEVELS; ++level)
        {
            sum += At(city, level).RequiredTotal() / At(city, level).time;
        }
        return sum / LEVELS;
    }
};

TEST_F(LevelsTest, AnLLineSelectsTheRecordOfItsCityAndLevel)
{
    const struct
    {
        const char* line;
        int record;
    } cases[] = {{"L  1 1", 0}, {"L  1 10", 9}, {"L  3 7", 26}, {"L  10 10", 99}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RecordOf(c.line), c.record) << c.line;
    }
}

TEST_F(LevelsTest, EveryLineIsAKnownKeyWithItsValuesFromTheFourthCharacter)
{
    std::vector<std::pair<std::string, std::regex>> forms;
    for (const auto& form : LINE_FORMS)
    {
        forms.emplace_back(form.key, std::regex(form.form));
    }
    for (const std::string& line : File().mLines)
    {
        const auto form = std::find_if(forms.begin(), forms.end(),
                                       [&](const auto& f) { return LevelFile::KeyOf(line) == f.first; });
        ASSERT_NE(form, forms.end()) << "unknown key: " << line;
        EXPECT_TRUE(std::regex_match(line, form->second)) << line;
    }
}

TEST_F(LevelsTest, TheHundredRecordsComeInPlayOrderEachWithEveryKeyAndThirteenRows)
{
    std::vector<std::string> expected;
    for (int record = 0; record < RECORDS; ++record)
    {
        expected.push_back("L  " + std::to_string(record / LEVELS + 1) + " " +
                           std::to_string(record % LEVELS + 1));
        expected.insert(expected.end(), std::begin(RECORD_KEYS) + 1, std::end(RECORD_KEYS));
        expected.insert(expected.end(), ROWS, "B");
    }
    expected.push_back("L  10 10");
    std::vector<std::string> keys;
    for (const std::string& line : File().mLines)
    {
        keys.push_back(LevelFile::KeyOf(line) == "L" ? line : LevelFile::KeyOf(line));
    }
    EXPECT_EQ(keys, expected);
    std::vector<int> order(RECORDS);
    std::iota(order.begin(), order.end(), 0);
    EXPECT_EQ(File().mOrder, order);
}

TEST_F(LevelsTest, TimeFallsAndTheBlocksToCollectRiseFromTheFirstLevelToTheLast)
{
    EXPECT_EQ(At(1, 1).time, 180.0f);
    EXPECT_EQ(At(10, 10).time, 90.0f);
    EXPECT_EQ(At(1, 1).RequiredTotal(), 24);
    EXPECT_EQ(At(10, 10).RequiredTotal(), 150);
    for (const Level& level : File().mLevels)
    {
        EXPECT_GT(level.time, 0.0f);
        // Quick game and unending play the last record, which wins at once
        // when it asks for nothing.
        EXPECT_GT(level.RequiredTotal(), 0);
        EXPECT_EQ(level.required.size(), 7u);
    }
    for (int city = 2; city <= CITIES; ++city)
    {
        EXPECT_GT(CityPace(city), CityPace(city - 1)) << "city " << city;
    }
}

TEST_F(LevelsTest, EachSpecialTypeComesInAtItsOwnLevelAndBlockedCellsNeverAsSpecials)
{
    std::vector<std::pair<int, int>> firstLevel(SPECIALS, {0, 0});
    for (int record = RECORDS - 1; record >= 0; --record)
    {
        const Level& level = File().mLevels[record];
        ASSERT_EQ(level.limits.size(), size_t(SPECIALS));
        ASSERT_EQ(level.flags.size(), size_t(SPECIALS));
        ASSERT_EQ(level.weights.size(), size_t(SPECIALS));
        EXPECT_EQ(level.limits[BLOCKED_TYPE], 0);
        EXPECT_EQ(level.weights[BLOCKED_TYPE], 0.0f);
        for (int i = 0; i < SPECIALS; ++i)
        {
            if (level.limits[i] > 0)
            {
                EXPECT_EQ(level.flags[i], 1.0f) << "record " << record << " type " << i + 8;
                // The play screen makes specials of its own only on a running interval.
                EXPECT_GT(level.interval, 0.0f) << "record " << record;
            }
            if (level.limits[i] > 0 || level.weights[i] > 0)
            {
                firstLevel[i] = {record / LEVELS + 1, record % LEVELS + 1};
            }
        }
    }
    std::vector<std::pair<int, int>> expected(SPECIALS, {0, 0});
    for (const auto& introduction : INTRODUCTIONS)
    {
        expected[introduction.type - 8] = {introduction.city, introduction.level};
    }
    EXPECT_EQ(firstLevel, expected);
}

// A free cell is fed when a block can slide into it from an upper diagonal
// neighbour that is fed; the spawn row feeds row 12. An unfed cell stays an
// empty hole once its block is matched away.
TEST_F(LevelsTest, BlockedCellsAreFewBelowTheTopRowsAndLeaveEveryFreeCellFed)
{
    for (int record = 0; record < RECORDS; ++record)
    {
        SCOPED_TRACE("record " + std::to_string(record));
        const Level& level = File().mLevels[record];
        bool fed[ROWS + 1][COLUMNS] = {};
        for (int column = 1; column < COLUMNS; column += 2)
        {
            fed[ROWS][column] = true;
        }
        int count = 0;
        for (int row = ROWS - 1; row >= 0; --row)
        {
            for (int column = 0; column < COLUMNS; ++column)
            {
                const bool blocked = level.blocked[row][column];
                count += blocked ? 1 : 0;
                EXPECT_FALSE(blocked && !IsCell(row, column)) << "no cell at " << row << ", " << column;
                EXPECT_FALSE(blocked && row > HIGHEST_BLOCKED_ROW) << "top rows at " << row << ", " << column;
                fed[row][column] = IsCell(row, column) && !blocked &&
                                   ((column > 0 && fed[row + 1][column - 1]) ||
                                    (column + 1 < COLUMNS && fed[row + 1][column + 1]));
                EXPECT_FALSE(IsCell(row, column) && !blocked && !fed[row][column])
                    << "unfed " << row << ", " << column;
            }
        }
        EXPECT_LE(count, MOST_BLOCKED);
    }
}

TEST_F(LevelsTest, TheGeneratorWritesTheLevelFileByteForByte)
{
    TempDir out;
    ASSERT_TRUE(RunTool(ShellQuoted(GEN_LEVELS_PROGRAM) + " " + ShellQuoted(out.Str())));
    EXPECT_EQ(ReadWholeFile(out.Path() / "level.def"), ContentDataFolder::Read("level.def"));
}

} // namespace
