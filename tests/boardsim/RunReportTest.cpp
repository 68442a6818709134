/*
 * Builds run records by hand and compares the report's text with exact strings, so a change in
 * wording, rounding or order shows up here. RunLine prints one record alone; Summary works on what
 * Add has gathered.
 */
#include "tools/boardsim/RunReport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// City and level count from 0 here and from 1 in the printed text.
RunRecord Record(int city, int level, RunOutcome outcome, int frames, float clockLeft)
{
    RunRecord run;
    run.city = city;
    run.level = level;
    run.outcome = outcome;
    run.frames = frames;
    run.clockLeft = clockLeft;
    run.levelTime = 180.0f;
    return run;
}

TEST(RunReportTest, ARunIsOneLineOfNamedValuesAndTheStatistics)
{
    // Frames are hundredths of a second: 12345 prints as 123.45. City 9, level 2 prints as 10-3.
    RunRecord run = Record(9, 2, RUN_NO_MOVE, 12345, 7.126f);
    run.seed = 4294967295u;
    run.moves = 31;
    run.movesWithoutGroup = 2;
    run.score = 45600;
    run.requirementsLeft = 17;
    for (int i = 0; i < RunRecord::STATISTICS; i++)
    {
        run.statistics[i] = i * 10;
    }
    EXPECT_EQ(
        RunReport::RunLine(run),
        "level 10-3 seed 4294967295 nomove seconds 123.45 moves 31 nogroup 2 score 45600 clock 7.13 left 17 "
        "stats 0 10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 160 170 180 190 200\n");
    EXPECT_EQ(RunReport::RunLine(Record(0, 0, RUN_WON, 7, 0.0f)).substr(0, 34),
              "level 1-1 seed 0 won seconds 0.07 ");
}

// Means are over the won runs only, levels in play order whatever order the
// runs came in; a city sums its levels.
TEST(RunReportTest, TheSummaryMeansTheWonRunsPerLevelAndPerCity)
{
    // Level 1-1 has wins of 100.00 and 50.50 seconds, mean 75.25; they used 90 and 45 of 180
    // seconds, mean 0.375. City 1 averages its three won runs, (100 + 50.5 + 20) / 3 = 56.83, not
    // its two level means.
    RunReport report;
    report.Add(Record(1, 0, RUN_NO_MOVE, 9000, 20.0f));
    report.Add(Record(0, 0, RUN_WON, 10000, 90.0f));
    report.Add(Record(0, 0, RUN_TIME, 30000, 0.0f));
    report.Add(Record(0, 0, RUN_WON, 5050, 135.0f));
    report.Add(Record(0, 4, RUN_WON, 2000, 45.0f));
    report.Add(Record(0, 4, RUN_CAP, 360000, 10.0f));
    EXPECT_EQ(report.Summary(false), "summary level 1-1 wins 2 of 3 mean 75.25 clockused 0.375\n"
                                     "summary level 1-5 wins 1 of 2 mean 20.00 clockused 0.750\n"
                                     "summary level 2-1 wins 0 of 1 mean - clockused -\n");
    EXPECT_EQ(report.Summary(true).substr(report.Summary(false).size()),
              "summary city 1 wins 3 of 5 mean 56.83 clockused 0.500\n"
              "summary city 2 wins 0 of 1 mean - clockused -\n");
}

} // namespace
