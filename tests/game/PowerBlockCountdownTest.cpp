#include "game/PowerBlockCountdown.h"

#include <gtest/gtest.h>

#include "tests/game/BoardFakes.h"

namespace
{

class PowerBlockCountdownTest : public BoardFixture
{
protected:
    // Every visible cell holds a block; kindOf(row, col) gives its kind.
    template <typename KindOf> void Cover(KindOf kindOf)
    {
        for (int row = 0; row < BoardLattice::VISIBLE_ROWS; ++row)
        {
            for (int col = 0; col < BoardLattice::COLS; ++col)
            {
                if (BoardLattice::IsCell(row, col))
                {
                    Put(row, col, kindOf(row, col));
                }
            }
        }
    }

    // Specials on the board with their cells' rows and columns in range.
    int CountSpecials(int type)
    {
        int count = 0;
        for (const Block& block : mBoard.mPool)
        {
            if (block.mInUse != 0 && block.mType == type)
            {
                EXPECT_GE(block.mRow, PowerBlockCountdown::FIRST_ROW);
                EXPECT_LE(block.mRow, PowerBlockCountdown::LAST_ROW);
                EXPECT_GE(block.mCol, PowerBlockCountdown::FIRST_COL);
                EXPECT_LE(block.mCol, PowerBlockCountdown::LAST_COL);
                count++;
            }
        }
        return count;
    }

    Block* Run(float seconds, bool ready)
    {
        Block* made = nullptr;
        for (float t = 0.0f; t < seconds - 0.005f; t += 0.01f)
        {
            Block* const block = mCountdown.Update(0.01f, ready, mBoard);
            made = block != nullptr ? block : made;
        }
        return made;
    }

    LevelDef mLevel;
    PowerBlockCountdown mCountdown;
};

// Stripes of kinds by column: every block's diagonal neighbours differ from
// each other and from the blocks beyond them.
int Striped(int row, int col)
{
    return (col + 3 * (row / 2)) % Block::KIND_COUNT;
}

TEST_F(PowerBlockCountdownTest, ALevelWithoutIntervalNeverMakesOne)
{
    Cover(Striped);
    mLevel.mSpecialInterval = 0.0f;
    mLevel.mSpecialLimits[BLOCK_TYPE_TIME_BONUS - LevelDef::FIRST_SPECIAL] = 5;
    mCountdown.Start(mLevel);
    EXPECT_EQ(Run(100.0f, true), nullptr);
    EXPECT_EQ(mCountdown.GetCountdown(), 0.0f);
}

TEST_F(PowerBlockCountdownTest, DueSpecialsWaitForTheBoardThenComeUpToTheLimit)
{
    Cover(Striped);
    mLevel.mSpecialInterval = 10.0f;
    mLevel.mSpecialLimits[BLOCK_TYPE_TIME_BONUS - LevelDef::FIRST_SPECIAL] = 1;
    mCountdown.Start(mLevel);

    EXPECT_EQ(Run(12.0f, false), nullptr);
    EXPECT_EQ(mCountdown.GetCountdown(), PowerBlockCountdown::DUE);

    Block* const made = Run(0.01f, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mType, BLOCK_TYPE_TIME_BONUS);
    EXPECT_EQ(CountSpecials(BLOCK_TYPE_TIME_BONUS), 1);
    EXPECT_EQ(mCountdown.GetMade(BLOCK_TYPE_TIME_BONUS), 1);
    EXPECT_EQ(mCountdown.GetCountdown(), 10.0f);

    // The limit reached, the next turn makes nothing and comes again at TS/2.
    EXPECT_EQ(Run(10.0f, true), nullptr);
    EXPECT_FLOAT_EQ(mCountdown.GetCountdown(), 5.0f);
    EXPECT_EQ(CountSpecials(BLOCK_TYPE_TIME_BONUS), 1);
}

// On one kind no block stands apart, and a wildcard anywhere would match:
// none is made.
TEST_F(PowerBlockCountdownTest, AWildcardComesOnlyWhereItMakesNoMatch)
{
    const struct
    {
        int (*kindOf)(int row, int col);
        int made;
    } cases[] = {
        {[](int, int) { return 2; }, 0},
        {Striped, 1},
    };
    for (const auto& c : cases)
    {
        mBoard.ClearPool();
        Cover(c.kindOf);
        mLevel.mSpecialInterval = 4.0f;
        mLevel.mSpecialLimits[BLOCK_TYPE_WILDCARD - LevelDef::FIRST_SPECIAL] = 3;
        mCountdown.Start(mLevel);
        mCountdown.Update(4.0f, true, mBoard);
        EXPECT_EQ(CountSpecials(BLOCK_TYPE_WILDCARD), c.made);
        EXPECT_FLOAT_EQ(mCountdown.GetCountdown(), c.made == 1 ? 4.0f : 2.0f);
    }
}

} // namespace
