#pragma once
// What one run of a level came to.

#include "game/ProfileStatistics.h"
#include "tools/boardsim/RunJudge.h"

struct RunRecord
{
    static constexpr int FIRST_STATISTIC = ProfileStatistics::MATCHES_OF_3;
    static constexpr int STATISTICS = ProfileStatistics::COUNT - FIRST_STATISTIC;

    // Counted from 0.
    int city = 0;
    int level = 0;
    unsigned int seed = 0;
    RunOutcome outcome = RUN_PLAYING;
    // Updates of 0.01 s.
    int frames = 0;
    int moves = 0;
    // Moves after which no group formed before the next move or the end.
    int movesWithoutGroup = 0;
    int score = 0;
    float clockLeft = 0.0f;
    float levelTime = 0.0f;
    int requirementsLeft = 0;
    // The profile's statistics 4 to 24 over the run.
    int statistics[STATISTICS] = {};
};
