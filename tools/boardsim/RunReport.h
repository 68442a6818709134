#pragma once
// The driver's output: a line per run and, on request, a summary per level
// and per city of the runs told to it. Fixed precision and fixed order, so
// the same runs give the same bytes.

#include <string>

#include "game/LevelTable.h"
#include "tools/boardsim/RunRecord.h"

class RunReport
{
public:
    static std::string RunLine(const RunRecord& run);

    void Add(const RunRecord& run);
    // A line per level run, in play order; with cities, a line per city run.
    std::string Summary(bool cities) const;

private:
    struct Tally
    {
        int runs = 0;
        int wins = 0;
        long long winFrames = 0;
        // Summed shares of the level's clock used by the won runs.
        double clockUsed = 0.0;

        void Add(const RunRecord& run);
        void Merge(const Tally& other);
        std::string Describe() const;
    };

    Tally mLevels[LevelTable::RECORDS];
};
