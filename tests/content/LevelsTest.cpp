/*
 * Checks content/level.def in two forms side by side: LevelFile keeps the text by lines,
 * LevelTable holds the values as the game loads them. LevelCheck takes both, so its rules judge
 * the game's values and can still name a line. Most tests run one rule and expect no faults;
 * others compare a few levels with fixed numbers, feed the checker small faulty texts, or run the
 * generator and compare its file with the authored one.
 */
#include <cctype>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

#include "game/LevelFileReader.h"
#include "game/LevelTable.h"
#include "tests/content/ContentDataFolder.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/LevelCheck.h"
#include "tools/content_check/LevelFile.h"

namespace
{

constexpr int CITIES = LevelFile::CITIES;
constexpr int LEVELS = LevelFile::LEVELS;
constexpr int RECORDS = LevelFile::RECORDS;

class LevelsTest : public ::testing::Test
{
protected:
    static const LevelFile& File()
    {
        static const LevelFile file(ContentDataFolder::Read("level.def"));
        return file;
    }

    // content/level.def as the game loads it.
    static const LevelTable& Table()
    {
        // Both statics are set up on the first call only, so the tests share one loaded table. The
        // check below repeats on each call, so a failed load fails any test that uses the table.
        static LevelTable table;
        static const bool loaded = Load(table);
        EXPECT_TRUE(loaded);
        return table;
    }

    // The data folder lasts only for this call; the table is used after it has gone.
    static bool Load(LevelTable& table)
    {
        ContentDataFolder data;
        return table.Load();
    }

    // Takes city and level from 1, as the file writes them, while IndexOf counts from 0.
    static const LevelDef& At(int city, int level)
    {
        return *Table().GetRecord(LevelTable::IndexOf(city - 1, level - 1));
    }

    static int RequiredTotal(const LevelDef& level)
    {
        return std::accumulate(std::begin(level.mRequired), std::end(level.mRequired), 0);
    }

    // The mean of the blocks to collect per second of the city's levels.
    static double CityPace(int city)
    {
        double sum = 0;
        for (int level = 1; level <= LEVELS; ++level)
        {
            // A mean of the levels' own rates, so a long level weighs no more than a short one.
            // Level 1-1 gives 24 / 180 = 0.13 blocks a second, level 10-10 gives 150 / 90 = 1.67.
            sum += RequiredTotal(At(city, level)) / At(city, level).mTime;
        }
        return sum / LEVELS;
    }

    // The faults one rule of the checker finds in content/level.def.
    static std::vector<std::string> Faults(void (LevelCheck::*rule)())
    {
        // A new log for each call keeps the faults of one rule apart from another's.
        FaultLog faults(nullptr);
        LevelCheck check("level.def", File(), Table(), faults);
        (check.*rule)();
        return faults.Faults();
    }
};

TEST_F(LevelsTest, AnLLineSelectsTheRecordOfItsCityAndLevel)
{
    const struct
    {
        // Ten levels to a city, counted from 0: "L  3 7" is (3 - 1) * 10 + (7 - 1) = 26.
        const char* line;
        int record;
    } cases[] = {{"L  1 1", 0}, {"L  1 10", 9}, {"L  3 7", 26}, {"L  10 10", 99}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(LevelFile::RecordOf(c.line), c.record) << c.line;
    }
}

TEST_F(LevelsTest, EveryLineIsAKnownKeyWithItsValuesFromTheFourthCharacter)
{
    EXPECT_EQ(Faults(&LevelCheck::CheckForms), std::vector<std::string>());
}

TEST_F(LevelsTest, TheHundredRecordsComeInPlayOrderEachWithEveryKeyAndThirteenRows)
{
    EXPECT_EQ(Faults(&LevelCheck::CheckOrder), std::vector<std::string>());
    // The expected order is 0 to 99, so a record that is missing, repeated or out of place fails.
    std::vector<int> order(RECORDS);
    std::iota(order.begin(), order.end(), 0);
    EXPECT_EQ(File().mOrder, order);
}

TEST_F(LevelsTest, TimeFallsAndTheBlocksToCollectRiseFromTheFirstLevelToTheLast)
{
    EXPECT_EQ(Table().CountCommitted(), RECORDS);
    EXPECT_EQ(At(1, 1).mTime, 180.0f);
    EXPECT_EQ(At(10, 10).mTime, 90.0f);
    EXPECT_EQ(RequiredTotal(At(1, 1)), 24);
    EXPECT_EQ(RequiredTotal(At(10, 10)), 150);
    // Only the city means must rise, each strictly above the one before; a single level may be
    // easier than its predecessor.
    for (int city = 2; city <= CITIES; ++city)
    {
        EXPECT_GT(CityPace(city), CityPace(city - 1)) << "city " << city;
    }
}

TEST_F(LevelsTest, EachSpecialTypeComesInAtItsOwnLevelAndBlockedCellsNeverAsSpecials)
{
    EXPECT_EQ(Faults(&LevelCheck::CheckValues), std::vector<std::string>());
    EXPECT_EQ(Faults(&LevelCheck::CheckIntroductions), std::vector<std::string>());
}

TEST_F(LevelsTest, BlockedCellsAreFewBelowTheTopRowsAndLeaveEveryFreeCellFed)
{
    EXPECT_EQ(Faults(&LevelCheck::CheckBlocked), std::vector<std::string>());
}

// Values come from the game's reader, so a fault is found where the game
// would meet it, at its record's L line or at its own line.
TEST_F(LevelsTest, TheCheckerJudgesTheValuesTheGameReads)
{
    // A null fault means that no located fault may appear. In the B cases the first row is row 12
    // and the digit's place is the column, so "01..." blocks column 1.
    const struct
    {
        const char* text;
        void (LevelCheck::*rule)();
        const char* fault;
    } cases[] = {
        {"L  1 1\nR  0 0 0 0 0 0 0\nL  1 2\n", &LevelCheck::CheckValues,
         "level.def:1: R must ask for some blocks"},
        // The game ignores TI 0 and reads five numbers of R over the seven before.
        {"R  1 1 1 1 1 1 1\nL  1 1\nTI 0\nR  0 0 0 0 0\nL  1 2\n", &LevelCheck::CheckValues, nullptr},
        {"L  1 1\nB  0100000000000\nL  1 2\n", &LevelCheck::CheckBlocked,
         "level.def:2: blocked where there is no cell at row 12, column 1"},
        {"L  1 1\nB  1000000000000\nL  1 2\n", &LevelCheck::CheckBlocked,
         "level.def:1: blocked in the top rows at row 12, column 0"},
    };
    for (const auto& c : cases)
    {
        const LevelFile file(c.text);
        LevelTable table;
        LevelFileReader reader(table);
        // The same lines go to the game's reader, so the table and the file that the checker
        // compares describe one text.
        for (const LevelFile::Line& line : file.mLines)
        {
            reader.ReadLine(line.text.c_str());
        }
        FaultLog faults(nullptr);
        LevelCheck check("level.def", file, table, faults);
        (check.*c.rule)();
        // The records the fixture leaves out fault too, without a line.
        std::vector<std::string> located;
        for (const std::string& fault : faults.Faults())
        {
            // "level.def:" is 10 characters long, so fault[10] is the first one after the colon; a
            // digit there means the fault names a line. The cast is needed because isdigit must
            // not be given a negative value.
            if (fault.rfind("level.def:", 0) == 0 && isdigit(static_cast<unsigned char>(fault[10])))
            {
                located.push_back(fault);
            }
        }
        EXPECT_EQ(located,
                  c.fault != nullptr ? std::vector<std::string>{c.fault} : std::vector<std::string>())
            << c.text;
    }
}

// Keeps the authored file and the generator in step: a change to one without the other fails here.
TEST_F(LevelsTest, TheGeneratorWritesTheLevelFileByteForByte)
{
    TempDir out;
    ASSERT_TRUE(RunTool(ShellQuoted(GEN_LEVELS_PROGRAM) + " " + ShellQuoted(out.Str())));
    EXPECT_EQ(ReadWholeFile(out.Path() / "level.def"), ContentDataFolder::Read("level.def"));
}

} // namespace
