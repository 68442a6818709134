#include <gtest/gtest.h>
#include <string>

#include "engine/math/znMath.h"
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
                const BlockCell& cell = *mBoard.CellAt(row, col);
                const std::string at = " at " + std::to_string(row) + "," + std::to_string(col);
                if (cell.resting != nullptr && cell.arriving != nullptr)
                {
                    return "resting and arriving" + at;
                }
                for (const Block* block : {cell.resting, cell.arriving, cell.leaving})
                {
                    if (block != nullptr && block->mInUse == 0)
                    {
                        return "a free block referenced" + at;
                    }
                }
                const Block* const held = cell.resting != nullptr ? cell.resting : cell.arriving;
                if (held != nullptr &&
                    (held->mRow != row || held->mCol != col || seen[held - mBoard.mPool]++ > 0))
                {
                    return "a block held elsewhere" + at;
                }
                const Block* const leaving = cell.leaving;
                if (leaving != nullptr && (leaving->mState != BLOCK_SLIDING || leaving->mFromRow != row ||
                                           leaving->mFromCol != col))
                {
                    return "a leaving block not sliding out" + at;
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

    // Frames until the board has settled; each one checked.
    int Settle()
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
            if (mBoard.IsSettled())
            {
                return frame;
            }
        }
        ADD_FAILURE() << "not settled in 60 s";
        return -1;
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

} // namespace
