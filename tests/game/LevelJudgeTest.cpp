#include "game/LevelJudge.h"

#include <gtest/gtest.h>

namespace
{

typedef LevelJudge::Board Board;

const Board PLAYING = {true, true, false, 30.0f};
const Board NO_MOVE = {true, false, false, 30.0f};
const Board BUSY = {false, false, false, 30.0f};

TEST(LevelJudgeTest, FiveIdleUpdatesGoOnAndTheSixthLoses)
{
    LevelJudge judge;
    judge.Reset();
    for (int i = 0; i < LevelJudge::IDLE_UPDATES; ++i)
    {
        EXPECT_EQ(judge.Update(NO_MOVE, true), LevelJudge::NONE) << i;
    }
    // A busy board in between starts the count again.
    EXPECT_EQ(judge.Update(BUSY, true), LevelJudge::NONE);
    for (int i = 0; i < LevelJudge::IDLE_UPDATES; ++i)
    {
        EXPECT_EQ(judge.Update(NO_MOVE, true), LevelJudge::NONE) << i;
    }
    EXPECT_EQ(judge.Update(NO_MOVE, true), LevelJudge::NO_MOVE);
    EXPECT_EQ(judge.GetState(), LevelJudge::LOST);
    // Lost once, it stays lost.
    EXPECT_EQ(judge.Update({true, false, false, 0.0f}, true), LevelJudge::NONE);
}

TEST(LevelJudgeTest, VerdictsByKindAndBoard)
{
    const struct
    {
        Board board;
        bool adventure;
        LevelJudge::Verdict verdict;
        LevelJudge::State state;
    } cases[] = {
        {PLAYING, true, LevelJudge::NONE, LevelJudge::PLAYING},
        {{true, true, true, 30.0f}, true, LevelJudge::WIN, LevelJudge::WON},
        // Quick game and unending play a board whose requirements may be none.
        {{true, true, true, 30.0f}, false, LevelJudge::NONE, LevelJudge::PLAYING},
        {{true, true, false, 0.0f}, true, LevelJudge::TIME_OUT, LevelJudge::LOST},
        {{true, true, false, 0.0f}, false, LevelJudge::TIME_OUT, LevelJudge::LOST},
        // A win in the same update as the clock's end stands.
        {{true, true, true, 0.0f}, true, LevelJudge::WIN, LevelJudge::WON},
        // The board moving: nothing is judged.
        {{false, true, true, 0.0f}, true, LevelJudge::NONE, LevelJudge::PLAYING},
    };
    for (const auto& c : cases)
    {
        LevelJudge judge;
        judge.Reset();
        EXPECT_EQ(judge.Update(c.board, c.adventure), c.verdict) << int(&c - cases);
        EXPECT_EQ(judge.GetState(), c.state) << int(&c - cases);
    }
}

} // namespace
