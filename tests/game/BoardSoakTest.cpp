#include <gtest/gtest.h>
#include <string>

#include "engine/math/znMath.h"
#include "game/MoveInput.h"
#include "tests/game/BoardFakes.h"

namespace
{

class BoardSoakTest : public BoardFixture
{
protected:
    // Every block in use is one cell's resting or arriving block, in no
    // other cell; every reference is to a block in use; a leaving block
    // slides out of that cell.
    std::string Broken()
    {
        int seen[MngBlocks::POOL_SIZE] = {};
        for (int row = 0; row < BoardLattice::ROWS; row++)
        {
            for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
            {
                const char* const broken = BrokenCell(row, col, seen);
                if (broken != nullptr)
                {
                    return broken + (" at " + std::to_string(row) + "," + std::to_string(col));
                }
            }
        }
        for (int i = 0; i < MngBlocks::POOL_SIZE; i++)
        {
            if (mBoard.mPool[i].mInUse != 0 && seen[i] == 0)
            {
                return "a block in use in no cell";
            }
        }
        return "";
    }

    // Null for a sound cell; seen counts the cells holding each block.
    const char* BrokenCell(int row, int col, int* seen)
    {
        const BlockCell& cell = *mBoard.CellAt(row, col);
        if (cell.resting != nullptr && cell.arriving != nullptr)
        {
            return "resting and arriving";
        }
        for (const Block* block : {cell.resting, cell.arriving, cell.leaving})
        {
            if (block != nullptr && block->mInUse == 0)
            {
                return "a free block referenced";
            }
        }
        const Block* const held = cell.resting != nullptr ? cell.resting : cell.arriving;
        if (held != nullptr && (held->mRow != row || held->mCol != col || seen[held - mBoard.mPool]++ > 0))
        {
            return "a block held elsewhere";
        }
        const Block* const leaving = cell.leaving;
        if (leaving != nullptr &&
            (leaving->mState != BLOCK_SLIDING || leaving->mFromRow != row || leaving->mFromCol != col))
        {
            return "a leaving block not sliding out";
        }
        return nullptr;
    }

    // Frames until the board has settled, and with appeared its blocks have
    // appeared too; each one checked.
    int Settle(bool appeared = false)
    {
        for (int frame = 0; frame < 6000; frame++)
        {
            mBoard.Refresh(0.01f);
            mBoard.Step(0.01f);
            const std::string broken = Broken();
            if (!broken.empty())
            {
                ADD_FAILURE() << broken << " in frame " << frame;
                return -1;
            }
            if (mBoard.IsSettled() && !(appeared && mBoard.IsAppearing()))
            {
                return frame;
            }
        }
        ADD_FAILURE() << "not settled in 60 s";
        return -1;
    }

    bool HasFixedOrBlocked() const
    {
        for (const Block& block : mBoard.mPool)
        {
            if (block.mInUse != 0 && (block.mType == BLOCK_TYPE_FIXED || block.mType == BLOCK_TYPE_BLOCKED))
            {
                return true;
            }
        }
        return false;
    }

    // Groups the board told the combo listener of since the journal's given
    // length.
    int GroupStepsSince(size_t from) const
    {
        int steps = 0;
        for (size_t i = from; i < mJournal.size(); i++)
        {
            steps += mJournal[i] != "combo:combo end" && mJournal[i].rfind("combo:", 0) == 0 ? 1 : 0;
        }
        return steps;
    }

    void NewBoard()
    {
        mBoard.ClearPool();
        mBoard.Fill(BoardLattice::ROWS);
        mBoard.ApplyBlockedCells(mScreen.mLevel.mBoard);
        mBoard.StartAppearing();
    }

    // The hint played by two clicks; false when the board has no move.
    bool PlayHint(MoveInput& input)
    {
        int row = 0;
        int col = 0;
        int dir = 0;
        if (!mBoard.GetHint(&row, &col, &dir))
        {
            return false;
        }
        const int moves = mScreen.mMoves;
        input.Click(mBoard.BlockAt(row, col));
        input.Click(mBoard.BlockAt(row - 1, dir == Block::DOWN_RIGHT ? col + 1 : col - 1));
        EXPECT_EQ(mScreen.mMoves, moves + 1) << "hint " << row << "," << col << " dir " << dir;
        return true;
    }
};

// Blocks taken out anywhere, specials among them: gravity and refill keep the
// cells consistent and the board settles.
TEST_F(BoardSoakTest, CascadesKeepEveryReferenceTrue)
{
    mScreen.mLevel.mSpecialWeights[0] = 1.0f;
    mScreen.mLevel.mSpecialWeights[3] = 1.0f;
    for (unsigned seed = 1; seed <= 10; seed++)
    {
        SCOPED_TRACE(seed);
        znMath::Seed(seed);
        mBoard.ClearPool();
        mBoard.Fill(BoardLattice::ROWS);
        mBoard.StartAppearing();
        ASSERT_GE(Settle(), 0);
        for (int hit = 0; hit < 40; hit++)
        {
            const int row = znMath::RandInt(0, 12);
            Block* const block = mBoard.BlockAt(row, BoardLattice::FirstCol(row) + 2 * znMath::RandInt(0, 5));
            if (block == nullptr)
            {
                continue;
            }
            if (hit % 3 == 0)
            {
                block->MakeSpecial(BLOCK_TYPE_AREA_BLAST + znMath::RandInt(0, 2));
            }
            block->Explode(znMath::RandInt(0, 1));
            ASSERT_GE(Settle(), 0);
        }
    }
}

// Hints played through the click routine on a plain level and on one with
// blocked cells and specials: each move settles, and without fixed or blocked
// blocks it makes a group.
TEST_F(BoardSoakTest, MovesSettleAndMatch)
{
    struct Level
    {
        const char* name;
        bool blockedAndSpecials;
    };
    const Level levels[] = {{"plain", false}, {"blocked cells and specials", true}};
    MoveInput input(mBoard);
    for (const Level& level : levels)
    {
        mScreen.mLevel = LevelDef();
        if (level.blockedAndSpecials)
        {
            const int blocked[][2] = {{0, 0}, {0, 12}, {2, 6}, {4, 2}, {4, 10}, {6, 6}, {8, 0}, {8, 12}};
            for (const int* cell : blocked)
            {
                mScreen.mLevel.SetBlocked(cell[0], cell[1], true);
            }
            for (int special : {0, 2, 3, 4})
            {
                mScreen.mLevel.mSpecialWeights[special] = 1.0f;
            }
        }
        for (unsigned seed = 1; seed <= 10; seed++)
        {
            SCOPED_TRACE(testing::Message() << level.name << ", seed " << seed);
            znMath::Seed(seed);
            NewBoard();
            ASSERT_GE(Settle(true), 0);
            for (int move = 0; move < 200; move++)
            {
                if (!PlayHint(input))
                {
                    NewBoard();
                    ASSERT_GE(Settle(true), 0);
                    continue;
                }
                const bool mustMatch = !HasFixedOrBlocked();
                const size_t journal = mJournal.size();
                ASSERT_GE(Settle(), 0) << "move " << move;
                if (mustMatch)
                {
                    ASSERT_GT(GroupStepsSince(journal), 0) << "move " << move;
                }
            }
        }
    }
}

} // namespace
