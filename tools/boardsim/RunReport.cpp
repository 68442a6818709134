#include "tools/boardsim/RunReport.h"

#include <cstdio>

std::string RunReport::RunLine(const RunRecord& run)
{
    char head[256];
    std::snprintf(
        head, sizeof(head),
        "level %d-%d seed %u %s seconds %d.%02d moves %d nogroup %d score %d clock %.2f left %d stats",
        run.city + 1, run.level + 1, run.seed, RunJudge::Name(run.outcome), run.frames / 100,
        run.frames % 100, run.moves, run.movesWithoutGroup, run.score, static_cast<double>(run.clockLeft),
        run.requirementsLeft);
    std::string line = head;
    for (const int value : run.statistics)
    {
        line += " " + std::to_string(value);
    }
    return line + "\n";
}
