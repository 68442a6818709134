/*
 * Steps the hint routine through frames of 0.1 s on a small board and checks when the hint lights
 * and which blocks it marks. Run() stops at the first frame in which Update() reports a lit hint,
 * so its result is also the time waited. The routine keeps its clock between calls, which lets a
 * test chain several runs and change the conditions between them.
 */
#include "game/HintRoutine.h"

#include <gtest/gtest.h>

#include "tests/game/BoardFakes.h"

namespace
{

class HintRoutineTest : public BoardFixture
{
protected:
    // A hint from (2, 2) down-right onto (1, 3).
    void SetUp() override
    {
        BoardFixture::SetUp();
        mBlock = Put(2, 2, 0);
        mTarget = Put(1, 3, 1);
        // The board gets only the start cell and the direction; the target has to be found from
        // these two.
        mBoard.mHasHint = 1;
        mBoard.mHintRow = 2;
        mBoard.mHintCol = 2;
        mBoard.mHintDir = Block::DOWN_RIGHT;
    }

    // Frames of 0.1 s; the frame that lit the hint, counted from 1, or 0.
    int Run(int frames, bool ready, bool firstVisit = false)
    {
        for (int frame = 1; frame <= frames; ++frame)
        {
            if (mHints.Update(0.1f, ready, firstVisit, mBoard))
            {
                return frame;
            }
        }
        return 0;
    }

    HintRoutine mHints;
    Block* mBlock = nullptr;
    Block* mTarget = nullptr;
};

TEST_F(HintRoutineTest, TheHintLightsAfterFiveReadySecondsWithAnArrowToItsTarget)
{
    EXPECT_EQ(Run(51, true), 51);
    EXPECT_EQ(mBlock->mHinted, 1);
    EXPECT_EQ(mBlock->mHintDirection, Block::DOWN_RIGHT);
    EXPECT_EQ(mTarget->mHinted, 1);
    // Both blocks light up, but only the one to be moved carries a direction.
    EXPECT_EQ(mTarget->mHintDirection, -1);
    EXPECT_EQ(mHints.GetClock(), 0.0f);
    // While it shows, the clock waits.
    EXPECT_EQ(Run(60, true), 0);
    EXPECT_EQ(mHints.GetClock(), 0.0f);
}

TEST_F(HintRoutineTest, ABusyBoardHoldsTheClockAndAFirstVisitLightsAtOnce)
{
    EXPECT_EQ(Run(40, true), 0);
    // One frame that isn't ready sets the clock back to zero. The 40 ready frames before it are
    // lost, so 50 more still light nothing although 90 were ready in all.
    EXPECT_EQ(Run(1, false), 0);
    EXPECT_EQ(mHints.GetClock(), 0.0f);
    EXPECT_EQ(Run(50, true), 0);
    EXPECT_EQ(mBlock->mHinted, 0);

    mHints.Reset();
    EXPECT_EQ(Run(1, true, true), 1);
    EXPECT_EQ(mBlock->mHinted, 1);
}

TEST_F(HintRoutineTest, NoHintOnTheBoardLightsNothing)
{
    mBoard.mHasHint = 0;
    EXPECT_EQ(Run(100, true, true), 0);
    EXPECT_EQ(mBlock->mHinted + mTarget->mHinted, 0);
}

} // namespace
