/*
 * Formats finished runs as text and gathers them into one tally per level. Add files a run under
 * its level, and Summary prints the levels that were played, then, if asked, merges their tallies
 * into city lines.
 */
#include "tools/boardsim/RunReport.h"

#include <cstdio>

std::string RunReport::RunLine(const RunRecord& run)
{
    char head[256];
    // Frames are hundredths of a second, so integer division prints them exactly: 1205 frames give
    // 12.05. City and level are shown counted from 1.
    std::snprintf(
        head, sizeof(head),
        "level %d-%d seed %u %s seconds %d.%02d moves %d nogroup %d score %d clock %.2f left %d stats",
        run.city + 1, run.level + 1, run.seed, RunJudge::Name(run.outcome), run.frames / 100,
        run.frames % 100, run.moves, run.movesWithoutGroup, run.score, static_cast<double>(run.clockLeft),
        run.requirementsLeft);
    std::string line = head;
    for (const int value : run.statistics)
    {
        line += ' ';
        line += std::to_string(value);
    }
    return line + "\n";
}

void RunReport::Add(const RunRecord& run)
{
    const int index = LevelTable::IndexOf(run.city, run.level);
    if (index >= 0)
    {
        mLevels[index].Add(run);
    }
}

std::string RunReport::Summary(bool cities) const
{
    std::string text;
    for (int index = 0; index < LevelTable::RECORDS; index++)
    {
        if (mLevels[index].runs > 0)
        {
            text += "summary level " + std::to_string(index / LevelTable::LEVELS + 1) + "-" +
                    std::to_string(index % LevelTable::LEVELS + 1) + " " + mLevels[index].Describe();
        }
    }
    for (int city = 0; cities && city < LevelTable::CITIES; city++)
    {
        Tally tally;
        for (int level = 0; level < LevelTable::LEVELS; level++)
        {
            // Merging sums instead of averaging level means weights each win equally: one win of
            // 10 s and three of 20 s give 17.50, not 15.
            tally.Merge(mLevels[LevelTable::IndexOf(city, level)]);
        }
        if (tally.runs > 0)
        {
            text += "summary city " + std::to_string(city + 1) + " " + tally.Describe();
        }
    }
    return text;
}

void RunReport::Tally::Add(const RunRecord& run)
{
    runs++;
    // Lost runs count only in runs; the time and clock sums cover wins alone.
    if (run.outcome != RUN_WON)
    {
        return;
    }
    wins++;
    winFrames += run.frames;
    if (run.levelTime > 0.0f)
    {
        // With 30 s left of 120 the share used is 0.75. A level without a clock adds nothing here,
        // which also avoids dividing by zero.
        clockUsed += 1.0 - static_cast<double>(run.clockLeft) / static_cast<double>(run.levelTime);
    }
}

void RunReport::Tally::Merge(const Tally& other)
{
    runs += other.runs;
    wins += other.wins;
    winFrames += other.winFrames;
    clockUsed += other.clockUsed;
}

// Means over the won runs; a dash when none was won.
std::string RunReport::Tally::Describe() const
{
    char text[128];
    // Handled apart because the means below divide by wins.
    if (wins == 0)
    {
        std::snprintf(text, sizeof(text), "wins 0 of %d mean - clockused -\n", runs);
    }
    else
    {
        std::snprintf(text, sizeof(text), "wins %d of %d mean %.2f clockused %.3f\n", wins, runs,
                      static_cast<double>(winFrames) / 100.0 / wins, clockUsed / wins);
    }
    return text;
}
