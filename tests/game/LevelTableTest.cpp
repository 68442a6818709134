#include "game/LevelTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/math/znMath.h"
#include "game/LevelFileReader.h"
#include "tests/support/ContentDir.h"
#include "tests/support/TempDir.h"

namespace
{

constexpr int NONE = -1;

// The level file given as text, loaded through the file layer as the game
// loads it.
class LevelTableTest : public ::testing::Test
{
protected:
    bool Load(const std::string& text)
    {
        const std::string path = mDir.File("level.def");
        std::ofstream(path, std::ios::binary) << text;
        return mTable.Load(path.c_str());
    }

    const LevelDef& Record(int index) const { return *mTable.GetRecord(index); }

    TempDir mDir;
    LevelTable mTable;
};

std::vector<int> Required(const LevelDef& record)
{
    return std::vector<int>(record.mRequired, record.mRequired + LevelDef::KINDS);
}

TEST_F(LevelTableTest, PendingValuesCarryOverAndOnlyTheNextLLineCommits)
{
    ASSERT_TRUE(Load("L  1 1\nR  1 2 3 4 5 6 7\nL  1 2\nTI 75.5\nL  2 3\nTS 4\n"));

    EXPECT_EQ(Record(0).mTime, 120.0f);
    EXPECT_EQ(Record(0).mSpecialInterval, 10.0f);
    EXPECT_EQ(Required(Record(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Record(1).mTime, 75.5f);
    EXPECT_EQ(Record(1).mSpecialInterval, 10.0f);
    EXPECT_EQ(Required(Record(1)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Selected by the last L line, never committed; and one no line names.
    for (const int untouched : {12, 99})
    {
        EXPECT_EQ(Record(untouched).mTime, 60.0f);
        EXPECT_EQ(Record(untouched).mBonusTime, 1.0f);
        EXPECT_EQ(Record(untouched).mSpecialInterval, 0.0f);
        EXPECT_EQ(Required(Record(untouched)), std::vector<int>(LevelDef::KINDS, 0));
    }
    EXPECT_EQ(mTable.CountCommitted(), 2);
}

TEST_F(LevelTableTest, AMissingFileLeavesTheDefaults)
{
    ASSERT_TRUE(Load("L  1 1\nTI 30\nL  0 0\n"));
    ASSERT_EQ(Record(0).mTime, 30.0f);

    EXPECT_FALSE(mTable.Load(mDir.File("missing.def").c_str()));
    EXPECT_EQ(Record(0).mTime, 60.0f);
    EXPECT_EQ(mTable.CountCommitted(), 0);
    EXPECT_EQ(mTable.GetFirstLevel(8), nullptr);
}

TEST_F(LevelTableTest, TheFirstLevelOfATypeIsTheFirstCommittedThatUsesIt)
{
    ASSERT_TRUE(Load("L  3 1\nM  0 0 2 0 0 0 0\nL  1 5\nFM 0 0 0 0 0 0 1\nL  1 1\nM  1 0 0 0 0 0 0\n"
                     "FM 0 0 0 0 0 0 0\nL  0 0\n"));

    const int expected[LevelDef::SPECIALS] = {0, NONE, 20, NONE, NONE, NONE, 4};
    for (int i = 0; i < LevelDef::SPECIALS; ++i)
    {
        const int type = LevelDef::FIRST_SPECIAL + i;
        EXPECT_EQ(mTable.GetFirstLevelIndex(type), expected[i]) << "type " << type;
        EXPECT_EQ(mTable.GetFirstLevel(type), mTable.GetRecord(expected[i])) << "type " << type;
    }
    EXPECT_EQ(mTable.GetFirstLevelIndex(7), NONE);
}

// Each case sets up TI 50 and R 1..7 for level 1 1, then its own lines, then
// the L line that commits: what level 1 1 and level 1 2 end with.
TEST_F(LevelTableTest, LinesThatAreOddStillReadAsTheFormatSays)
{
    const struct
    {
        std::string lines;
        float time;
        std::vector<int> required;
        float secondTime;
    } cases[] = {
        {"", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        // Values start at the fourth character.
        {"TI75\nR 9 9\n", 5.0f, {9, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"TI\nR\nR  \n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        // A partial line sets what it has.
        {"R  8 9 x 7\n", 50.0f, {8, 9, 3, 4, 5, 6, 7}, 60.0f},
        {"R  99999999999 -99999999999\n", 50.0f, {2147483647, -2147483647 - 1, 3, 4, 5, 6, 7}, 60.0f},
        // Only a time above 0 counts.
        {"TI 0\nTI -3\nTI nan\nTI inf\nTI 1e40\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"TI 2.5e1\n", 25.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        // The keys are the first characters only.
        {"TIME\nRX 4\n", 50.0f, {4, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"# TI 10\n TI 10\n\tTI 10\n\nTI 20\r\n", 20.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        // L lines that choose nothing still commit what was chosen before.
        {"L 1 2\nTI 70\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"L  1 11\nTI 70\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"L  0 2\nTI 70\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"L  1\nTI 70\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"L  1 2\nTI 70\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 70.0f},
        // A line over 255 characters is dropped whole, its tail too.
        {"TI 30" + std::string(251, ' ') + "TI 40\n", 50.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
        {"TI 30" + std::string(250, ' ') + "\n", 30.0f, {1, 2, 3, 4, 5, 6, 7}, 60.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        ASSERT_TRUE(Load("L  1 1\nTI 50\nR  1 2 3 4 5 6 7\n" + c.lines + "L  0 0\n"));
        EXPECT_EQ(Record(0).mTime, c.time);
        EXPECT_EQ(Required(Record(0)), c.required);
        EXPECT_EQ(Record(1).mTime, c.secondTime);
    }
}

// Row by row from the top: which cells are blocked.
std::vector<std::string> Board(const LevelDef& record, int top, int bottom)
{
    std::vector<std::string> rows;
    for (int row = top; row >= bottom; --row)
    {
        std::string text;
        for (int col = 0; col < LevelDef::COLUMNS; ++col)
        {
            text += record.mBoard[row * LevelDef::COLUMNS + col] != 0 ? '1' : '0';
        }
        rows.push_back(text);
    }
    return rows;
}

TEST_F(LevelTableTest, BoardRowsCountDownAcrossTheWholeFile)
{
    std::string text = "L  1 1\nB  1111111111111\nB  01\nL  1 2\nL  1 3\nB  1\n";
    // Rows 9 to 0, then the count starts again at row 12.
    for (int row = 9; row >= 0; --row)
    {
        text += "B  0000000000000\n";
    }
    text += "B  0x1\nL  0 0\n";
    ASSERT_TRUE(Load(text));

    // Only cells keep a byte; characters past the line's end are free.
    const std::vector<std::string> first = {"1010101010101", "0100000000000", "0000000000000"};
    EXPECT_EQ(Board(Record(0), 12, 10), first);
    // A level without B lines keeps the board before it.
    EXPECT_EQ(Board(Record(1), 12, 10), first);
    EXPECT_EQ(Board(Record(2), 12, 10),
              (std::vector<std::string>{"0010000000000", "0100000000000", "1000000000000"}));
    EXPECT_TRUE(Record(2).IsBlocked(10, 0));
    EXPECT_FALSE(Record(2).IsBlocked(12, 0));
    EXPECT_FALSE(Record(2).IsBlocked(13, 1));
    EXPECT_FALSE(Record(2).IsBlocked(-1, 0));
}

TEST(LevelDefTest, AMatchSpecialIsDrawnByWeight)
{
    LevelDef level;
    const float weights[LevelDef::SPECIALS] = {0.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    std::copy(weights, weights + LevelDef::SPECIALS, level.mSpecialWeights);
    // Draws 41, 18467, 6334 and 26500 of 32767, times 4.
    znMath::Seed(1);
    std::vector<int> types;
    for (int i = 0; i < 4; ++i)
    {
        types.push_back(level.DrawMatchSpecial());
    }
    EXPECT_EQ(types, (std::vector<int>{9, 9, 9, 11}));

    // Without weights: no special, and the draw is taken all the same.
    znMath::Seed(1);
    EXPECT_EQ(LevelDef().DrawMatchSpecial(), LevelDef::NO_SPECIAL);
    EXPECT_EQ(znMath::Rand(), 18467);
}

TEST(LevelDefTest, ASpontaneousSpecialIsOneOfTheAllowedTypesAlike)
{
    const int32_t limits[LevelDef::SPECIALS] = {2, 1, 1, 1, 1, 1, 1};
    const int32_t counts[LevelDef::SPECIALS] = {0, 1, 0, 0, 0, 0, 0};
    const int32_t onlyBlocked[LevelDef::SPECIALS] = {0, 0, 0, 0, 0, 0, 5};
    const int32_t onlyWildcard[LevelDef::SPECIALS] = {0, 0, 1, 0, 0, 0, 0};
    const int32_t none[LevelDef::SPECIALS] = {};
    const struct
    {
        const int32_t* limits;
        const int32_t* counts;
        bool wildcard;
        // From Seed(1): draws 41, 18467, 6334, 26500.
        std::vector<int> types;
        int nextDraw;
    } cases[] = {
        // 8, 10, 11, 12, 13: type 9 is used up and type 14 never comes.
        {limits, counts, true, {10, 11, 13, 8}, 19169},      {limits, counts, false, {11, 13, 12, 8}, 19169},
        {onlyBlocked, none, true, {7, 7, 7, 7}, 41},         {onlyWildcard, none, false, {7, 7, 7, 7}, 41},
        {onlyWildcard, none, true, {10, 10, 10, 10}, 19169},
    };
    for (const auto& c : cases)
    {
        LevelDef level;
        std::copy(c.limits, c.limits + LevelDef::SPECIALS, level.mSpecialLimits);
        znMath::Seed(1);
        std::vector<int> types;
        for (int i = 0; i < 4; ++i)
        {
            types.push_back(level.DrawSpontaneousSpecial(c.counts, c.wildcard));
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(znMath::Rand(), c.nextDraw);
    }
}

// The game's own level file.
TEST_F(LevelTableTest, TheContentsLevelsAllLoad)
{
    ASSERT_TRUE(mTable.Load((TestSupport::ContentDir() + "/level.def").c_str()));

    EXPECT_EQ(mTable.CountCommitted(), LevelTable::RECORDS);
    // Each type comes in at the first level of a city; blocked cells come
    // from the board alone.
    const struct
    {
        int type;
        int city;
    } introductions[] = {{8, 2}, {9, 5}, {10, 7}, {11, 4}, {12, 3}, {13, 6}};
    for (const auto& introduction : introductions)
    {
        EXPECT_EQ(mTable.GetFirstLevelIndex(introduction.type),
                  LevelTable::IndexOf(introduction.city - 1, 0));
    }
    EXPECT_EQ(mTable.GetFirstLevel(LevelDef::BLOCKED_CELL), nullptr);
}

} // namespace
