/*
 * Feeds hand-made boards to RunJudge and checks the outcome it gives for each update. A single
 * board tests which ending comes first, while a sequence through one judge tests the count of
 * updates without a move, which the judge keeps between calls. The frame number matters only for
 * the cap.
 */
#include "tools/boardsim/RunJudge.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Board takes hasMove before met, the other way round from these parameters.
RunJudge::Board With(bool ready, bool met, bool hasMove, float timeLeft)
{
    return RunJudge::Board{ready, hasMove, met, timeLeft};
}

const RunJudge::Board kPlaying = With(true, false, true, 30.0f);

// Outcomes of a run of updates, from a fresh judge.
std::vector<RunOutcome> Judge(const std::vector<RunJudge::Board>& updates)
{
    RunJudge judge;
    std::vector<RunOutcome> outcomes;
    int frame = 0;
    for (const RunJudge::Board& board : updates)
    {
        outcomes.push_back(judge.Judge(board, ++frame));
    }
    return outcomes;
}

TEST(RunJudgeTest, OnlyAReadyBoardEndsALevelAndAWinComesFirst)
{
    struct Case
    {
        RunJudge::Board board;
        RunOutcome outcome;
    };
    // The first case is also out of time and without a move, yet counts as won.
    const Case cases[] = {
        {With(true, true, false, 0.0f), RUN_WON},      {With(true, false, true, 0.0f), RUN_TIME},
        {With(true, false, true, -1.0f), RUN_TIME},    {With(false, true, false, 0.0f), RUN_PLAYING},
        {With(false, false, true, 0.0f), RUN_PLAYING}, {kPlaying, RUN_PLAYING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.board.ready << c.board.requirementsDone << c.board.hasMove << " "
                                        << c.board.timeLeft);
        RunJudge judge;
        EXPECT_EQ(judge.Judge(c.board, 1), c.outcome);
    }
}

// Five updates in a row without a move do not end the level; the sixth does.
// Any other update, a busy board's too, starts the count again.
TEST(RunJudgeTest, NoMoveEndsTheLevelOnTheSixthUpdateInARow)
{
    const RunJudge::Board stuck = With(true, false, false, 30.0f);
    const RunJudge::Board busy = With(false, false, false, 30.0f);
    std::vector<RunOutcome> expected(5, RUN_PLAYING);
    expected.push_back(RUN_NO_MOVE);
    EXPECT_EQ(Judge({stuck, stuck, stuck, stuck, stuck, stuck}), expected);

    // Five stuck updates, a busy one, five stuck, a playable one and one more stuck: 13 in all,
    // with no six in a row.
    const std::vector<RunOutcome> outcomes =
        Judge({stuck, stuck, stuck, stuck, stuck, busy, stuck, stuck, stuck, stuck, stuck, kPlaying, stuck});
    EXPECT_EQ(outcomes, std::vector<RunOutcome>(13, RUN_PLAYING));
}

TEST(RunJudgeTest, TheCapEndsARunStillPlaying)
{
    RunJudge judge;
    EXPECT_EQ(judge.Judge(kPlaying, RunJudge::CAP_FRAMES - 1), RUN_PLAYING);
    EXPECT_EQ(judge.Judge(kPlaying, RunJudge::CAP_FRAMES), RUN_CAP);
    // The same judge still reports a win at the cap frame, so the win is looked at before the cap.
    EXPECT_EQ(judge.Judge(With(true, true, true, 1.0f), RunJudge::CAP_FRAMES), RUN_WON);
}

} // namespace
