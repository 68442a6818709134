#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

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

    static const LevelFile::Level& At(int city, int level) { return File().At(city, level); }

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

    // The faults one rule of the checker finds in content/level.def.
    static std::vector<std::string> Faults(void (LevelCheck::*rule)())
    {
        FaultLog faults(nullptr);
        LevelCheck check("level.def", File(), faults);
        (check.*rule)();
        return faults.Faults();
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

TEST_F(LevelsTest, TheGeneratorWritesTheLevelFileByteForByte)
{
    TempDir out;
    ASSERT_TRUE(RunTool(ShellQuoted(GEN_LEVELS_PROGRAM) + " " + ShellQuoted(out.Str())));
    EXPECT_EQ(ReadWholeFile(out.Path() / "level.def"), ContentDataFolder::Read("level.def"));
}

} // namespace
