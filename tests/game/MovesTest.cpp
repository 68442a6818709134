#include <gtest/gtest.h>

#include "game/MoveInput.h"
#include "tests/game/BoardFakes.h"

namespace
{

// A settled board without groups: the block at (2, 2) can move down-left onto
// (1, 1) to line up with (0, 0) and (0, 2), but down-right onto (1, 3) makes
// nothing. (0, 6) is a fixed block.
class MovesTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        Put(0, 0, 1);
        Put(0, 2, 1);
        Put(0, 4, 5);
        Put(1, 1, 3);
        Put(1, 3, 4);
        mSelected = Put(2, 2, 1);
        Put(0, 6, 6, BLOCK_TYPE_FIXED);
        mBoard.Step(0.01f);
        ASSERT_TRUE(mBoard.IsSettled());
    }

    Block* At(int row, int col) { return mBoard.BlockAt(row, col); }

    MoveInput mInput{mBoard};
    Block* mSelected = nullptr;
};

TEST_F(MovesTest, SecondClickMovesSelectsOrClears)
{
    struct Case
    {
        const char* name;
        int row;
        int col;
        // Cell of the selection afterwards, row -1 for none.
        int selectedRow;
        int selectedCol;
        int moves;
        bool targetGone;
    };
    const Case cases[] = {
        {"refused move down-right", 1, 3, -1, 0, 0, false},
        {"the selected block again", 2, 2, -1, 0, 0, false},
        {"two rows below", 0, 0, 0, 0, 0, false},
        {"straight below", 0, 2, 0, 2, 0, false},
        {"a fixed block", 0, 6, 2, 2, 0, false},
        {"accepted move down-left", 1, 1, -1, 0, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mScreen.mSelected = nullptr;
        mInput.Click(mSelected);
        ASSERT_EQ(mScreen.mSelected, mSelected);
        Block* const target = At(c.row, c.col);
        ASSERT_NE(target, nullptr);
        mInput.Click(target);
        EXPECT_EQ(mScreen.mSelected, c.selectedRow < 0 ? nullptr : At(c.selectedRow, c.selectedCol));
        EXPECT_EQ(mScreen.mMoves, c.moves);
        EXPECT_EQ(target->mInUse == 0, c.targetGone);
        if (c.targetGone)
        {
            EXPECT_EQ(At(c.row, c.col), nullptr);
            EXPECT_EQ(target->mState, BLOCK_EXPLODING);
        }
    }
}

TEST_F(MovesTest, ClicksCountOnlyOnASettledIdleBoard)
{
    mBoard.ClearSettled();
    mInput.Click(mSelected);
    EXPECT_EQ(mScreen.mSelected, nullptr);

    mBoard.Step(0.01f);
    mScreen.mPaused = true;
    mInput.Click(mSelected);
    EXPECT_EQ(mScreen.mSelected, nullptr);

    mScreen.mPaused = false;
    mInput.Click(nullptr);
    EXPECT_EQ(mScreen.mSelected, nullptr);
    mInput.Click(mSelected);
    EXPECT_EQ(mScreen.mSelected, mSelected);
}

// The selected block explodes and its pool slot is taken by a new block at
// (3, 3): a click on (2, 4) below that new block selects, it makes no move.
TEST_F(MovesTest, ASelectionWhoseSlotWasReusedSelectsNothing)
{
    mInput.Click(mSelected);
    mSelected->Vanish(Block::DOWN_LEFT);
    Block* const reused = Put(3, 3, 2);
    ASSERT_EQ(reused, mSelected);
    Block* const below = Put(2, 4, 2);
    mBoard.Step(0.01f);
    ASSERT_TRUE(mBoard.IsSettled());
    EXPECT_EQ(mInput.GetSelected(), nullptr);
    EXPECT_EQ(mScreen.mSelected, nullptr);

    mScreen.mSelected = reused;
    mInput.Click(below);
    EXPECT_EQ(mScreen.mSelected, below);
    EXPECT_EQ(mInput.GetSelected(), below);
    EXPECT_EQ(below->mInUse, 1);
}

} // namespace
