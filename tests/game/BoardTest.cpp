/*
 * Checks the board's rules one at a time: finding groups, filling, refilling, stepping, simulating
 * moves and giving hints. Small layouts are set by hand through PutAll, and random boards come
 * from fixed seeds, so a failure can be repeated. Results are read from the group list, the block
 * pool or the fixture's journal. Some tests seed the generator twice and compare the next number,
 * which shows exactly how many draws the board made.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/znMath.h"
#include "game/MngBlocks.h"
#include "tests/game/BoardFakes.h"

namespace
{

class BoardTest : public BoardFixture
{
protected:
    struct Placed
    {
        int row;
        int col;
        int kind;
        int type;
    };

    // Clears the board first, so the cases of a table can run one after another on the same
    // fixture without leftovers from the last.
    void PutAll(const std::vector<Placed>& cells)
    {
        mBoard.ClearPool();
        for (const Placed& cell : cells)
        {
            Put(cell.row, cell.col, cell.kind, cell.type);
        }
    }

    // "row,col" of each entry of each group.
    std::vector<std::string> Groups() const
    {
        std::vector<std::string> groups;
        for (int g = 0; g < mBoard.GetGroupCount(); g++)
        {
            std::string line;
            const MatchGroup& group = mBoard.GetGroups()[g];
            for (int i = 0; i < group.mCount; i++)
            {
                // Keeps the order of the entries, so a comparison also fails when the right cells
                // are found in another order.
                line += (i > 0 ? " " : "") + std::to_string(group.mEntries[i].row) + "," +
                        std::to_string(group.mEntries[i].col);
            }
            groups.push_back(line);
        }
        return groups;
    }

    // Kinds of rows 0-13, cell by cell.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (int row = 0; row < BoardLattice::ROWS; row++)
        {
            for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
            {
                const Block* const block = mBoard.BlockAt(row, col);
                // An empty cell gives -1 rather than being skipped, so an index always means the
                // same cell: even rows add seven entries and odd rows six.
                kinds.push_back(block != nullptr ? block->mKind : -1);
            }
        }
        return kinds;
    }

    // Tries both directions from each visible cell. A move goes one row down, so row 0 is scanned
    // but yields nothing.
    bool HasMove() const
    {
        for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
        {
            for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
            {
                for (int dir = 0; dir < 2; dir++)
                {
                    bool createsMatch = false;
                    if (mBoard.SimulateMove(row, col, dir, &createsMatch) && createsMatch)
                    {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    static std::vector<uint8_t> Mask(const std::vector<std::vector<int>>& cells)
    {
        std::vector<uint8_t> mask(BoardLattice::ROWS * BoardLattice::COLS, 0);
        for (const std::vector<int>& cell : cells)
        {
            // The mask is row by row and has a byte for each column, including positions that hold
            // no cell: with 13 columns, (6, 6) is byte 6 * 13 + 6 = 84.
            mask[cell[0] * BoardLattice::COLS + cell[1]] = 1;
        }
        return mask;
    }
};

TEST_F(BoardTest, MatchSearchWalksInNeighbourOrder)
{
    const int K = 3;
    const int W = BLOCK_TYPE_WILDCARD;
    struct Case
    {
        const char* name;
        std::vector<Placed> cells;
        std::vector<std::string> groups;
    };
    // The strings fix the entry order too. The block that links the other two comes last, and its
    // neighbours in the row above come before those below: around (1, 1) that gives "2,2 0,0 1,1".
    // The blocked case is the wildcard case with only (0, 0) changed, which leaves two blocks that
    // can match, too few for a group.
    const Case cases[] = {
        {"a V", {{1, 1, K, K}, {1, 3, K, K}, {0, 2, K, K}}, {"1,1 1,3 0,2"}},
        {"a line", {{0, 0, K, K}, {1, 1, K, K}, {2, 2, K, K}}, {"2,2 0,0 1,1"}},
        {"into the spawn row", {{13, 1, K, K}, {13, 3, K, K}, {12, 2, K, K}}, {"13,1 13,3 12,2"}},
        {"a wildcard links two kinds", {{0, 0, 1, 1}, {1, 1, 5, W}, {2, 2, 2, 2}}, {"2,2 0,0 1,1"}},
        {"a blocked cell never matches", {{0, 0, 255, 14}, {1, 1, 5, W}, {2, 2, 2, 2}}, {}},
        {"two like blocks", {{0, 0, K, K}, {1, 1, K, K}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PutAll(c.cells);
        EXPECT_EQ(mBoard.FindMatches(), static_cast<int>(c.groups.size()));
        EXPECT_EQ(Groups(), c.groups);
    }
}

// Every block of a one-kind board matches: the groups hold them all.
TEST_F(BoardTest, LargeMatchesKeepEveryBlock)
{
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Put(row, col, 4);
        }
    }
    const int groups = mBoard.FindMatches();
    // A set counts a cell once even if two groups list it, so the final size shows only whether a
    // block was lost.
    std::set<std::pair<int, int>> cells;
    for (int g = 0; g < groups; g++)
    {
        const MatchGroup& group = mBoard.GetGroups()[g];
        for (int i = 0; i < group.mCount; i++)
        {
            cells.insert({group.mEntries[i].row, group.mEntries[i].col});
        }
    }
    EXPECT_EQ(cells.size(), static_cast<size_t>(BoardLattice::VISIBLE_CELLS));
}

TEST_F(BoardTest, FillLeavesNoGroupAndAMoveWithBlockedCells)
{
    const std::vector<std::vector<int>> twelve = {{0, 0}, {0, 6},  {0, 12}, {2, 2}, {2, 10}, {4, 6},
                                                  {6, 0}, {6, 12}, {8, 4},  {8, 8}, {10, 2}, {10, 10}};
    std::vector<std::vector<int>> twentyFour = twelve;
    for (const std::vector<int>& cell : twelve)
    {
        // Adds the cell up and to the right, or up and to the left in the last column, to stay on
        // the board: (2, 2) gives (3, 3) and (0, 12) gives (1, 11). The first twelve lie in even
        // rows and the new ones in odd rows, so all 24 differ.
        twentyFour.push_back({cell[0] + 1, cell[1] == 12 ? 11 : cell[1] + 1});
    }
    const std::vector<std::vector<int>>* const masks[] = {&twelve, &twentyFour};
    for (const std::vector<std::vector<int>>* cells : masks)
    {
        const std::vector<uint8_t> mask = Mask(*cells);
        for (unsigned seed = 1; seed <= 200; seed++)
        {
            SCOPED_TRACE(testing::Message() << cells->size() << " blocked, seed " << seed);
            znMath::Seed(seed);
            mBoard.ClearPool();
            mBoard.Fill(BoardLattice::ROWS);
            mBoard.ApplyBlockedCells(mask.data());
            // Blocking cells after the fill can take away the last move, so both promises are
            // checked on the finished board.
            ASSERT_EQ(mBoard.FindMatches(), 0);
            ASSERT_TRUE(HasMove());
        }
    }
}

TEST_F(BoardTest, BlockedCellsThatLeaveAMoveDrawNothing)
{
    znMath::Seed(77);
    mBoard.Fill(BoardLattice::ROWS);
    const std::vector<int> plain = Kinds();
    // The number that follows a plain fill. If blocking the cell drew anything, the second run
    // would be further along and its next number would differ.
    const int next = znMath::Rand();

    znMath::Seed(77);
    mBoard.ClearPool();
    mBoard.Fill(BoardLattice::ROWS);
    const std::vector<uint8_t> mask = Mask({{6, 6}});
    mBoard.ApplyBlockedCells(mask.data());
    EXPECT_EQ(znMath::Rand(), next);
    std::vector<int> blocked = Kinds();
    EXPECT_EQ(mBoard.BlockAt(6, 6)->mType, BLOCK_TYPE_BLOCKED);
    // (6, 6) follows rows 0-5 (39 cells) as the fourth of its row.
    blocked[39 + 3] = plain[39 + 3];
    // With the blocked cell's kind put back, any other difference means that blocking changed a
    // neighbour.
    EXPECT_EQ(blocked, plain);
}

TEST_F(BoardTest, FillDealsTheWholeBoardForAppearing)
{
    mBoard.Fill(BoardLattice::ROWS);
    int inUse = 0;
    for (const Block& block : mBoard.mPool)
    {
        // mInUse is added up as 0 or 1, so the sum is the number of blocks in use.
        inUse += block.mInUse;
        if (block.mInUse != 0)
        {
            // Visible blocks start transparent because they have yet to appear; the spawn row is
            // opaque from the start.
            EXPECT_EQ(block.mAlpha, block.mRow == BoardLattice::SPAWN_ROW ? 1.0f : 0.0f);
        }
    }
    EXPECT_EQ(inUse, BoardLattice::ALL_CELLS);
    // Null outputs are accepted when only the existence of a hint matters. No FindHints call is
    // needed after Fill.
    EXPECT_TRUE(mBoard.GetHint(nullptr, nullptr, nullptr));

    // Sets the blocks below the spawn row going: (12, 0) gets a start time, while (13, 1) stays at
    // rest.
    mBoard.StartAppearing();
    EXPECT_EQ(mBoard.BlockAt(12, 0)->mAppearTime, -0.12f);
    EXPECT_EQ(mBoard.BlockAt(13, 1)->mState, BLOCK_RESTING);
}

// Wildcards under the spawn row make every kind complete a line.
TEST_F(BoardTest, RefillGivesUpAfterTwentyDraws)
{
    for (int col = 0; col <= 12; col += 2)
    {
        Put(12, col, 0, BLOCK_TYPE_WILDCARD);
    }
    for (int col = 1; col <= 11; col += 2)
    {
        Put(11, col, 0, BLOCK_TYPE_WILDCARD);
    }
    znMath::Seed(9);
    mBoard.Refill();
    const int next = znMath::Rand();
    znMath::Seed(9);
    // Replays what Refill should have drawn: six spawn cells, each using up its full number of
    // draws. The range must match Refill's own, and one draw more or less would leave the
    // generators at different numbers.
    for (int draw = 0; draw < 6 * MngBlocks::REFILL_DRAWS; draw++)
    {
        znMath::RandInt(0, 6);
    }
    EXPECT_EQ(next, znMath::Rand());
    for (int col = 1; col <= 11; col += 2)
    {
        // Giving up still fills the cell, with a block that completes a line.
        EXPECT_NE(mBoard.BlockAt(13, col), nullptr);
    }
}

TEST_F(BoardTest, RefillAvoidsALineWithTheBlocksBelow)
{
    // Only the 5s lie on a straight line from (13, 1), through (12, 2) and (11, 3). The 2s turn
    // back at the edge, from (12, 0) to (11, 1), so the test makes no claim about kind 2.
    Put(12, 0, 2);
    Put(11, 1, 2);
    Put(12, 2, 5);
    Put(11, 3, 5);
    for (unsigned seed = 1; seed <= 20; seed++)
    {
        znMath::Seed(seed);
        mBoard.Refill();
        // (13, 1) sees 2 below-left and 5 below-right.
        EXPECT_NE(mBoard.BlockAt(13, 1)->mKind, 5);
        for (int col = 1; col <= 11; col += 2)
        {
            // Empties the spawn row so that Refill has to draw for it again with the next seed.
            mBoard.BlockAt(13, col)->Vanish(0);
        }
    }
}

TEST_F(BoardTest, ComboEndsOnTheThirdStepAfterSettling)
{
    mBoard.Fill(BoardLattice::ROWS);
    // A filled board holds no group, so this step already finds it settled. The next two steps
    // stay silent and the fourth call reports the end of the combo.
    mBoard.Step(0.04f);
    EXPECT_TRUE(mBoard.IsSettled());
    mBoard.Step(0.04f);
    mBoard.Step(0.04f);
    EXPECT_TRUE(mJournal.empty());
    mBoard.Step(0.04f);
    EXPECT_EQ(mJournal, (BoardJournal{"combo:combo end"}));
    mBoard.Step(0.04f);
    // The end is reported once; further steps on a resting board add nothing.
    EXPECT_EQ(mJournal.size(), 1u);
}

// Combo and score see the groups whole; the clock and the screen after the
// explosion.
TEST_F(BoardTest, StepHandsGroupsOnInOrderAroundTheExplosion)
{
    // Two separate groups of three, a line of kind 2 and a bent one of kind 6, so each journal
    // line should show a count of 2 and two runs of three signs.
    PutAll({{0, 0, 2, 2}, {1, 1, 2, 2}, {2, 2, 2, 2}, {0, 8, 6, 6}, {1, 9, 6, 6}, {0, 10, 6, 6}});
    mBoard.Step(0.01f);
    EXPECT_EQ(mJournal,
              (BoardJournal{"combo:2 +++ +++", "score:2 +++ +++", "clock:2 --- ---", "screen:2 --- ---"}));
    // The explosion empties cells within the same step, so the board must not count as settled
    // yet.
    EXPECT_FALSE(mBoard.IsSettled());
}

TEST_F(BoardTest, GroupsOfFiveLeaveOneSpecialBehind)
{
    struct Case
    {
        int size;
        int specials;
    };
    const Case cases[] = {{3, 0}, {4, 0}, {5, 1}};
    const std::vector<Placed> line = {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}, {3, 3, 1, 1}, {4, 4, 1, 1}};
    mScreen.mLevel.mSpecialWeights[0] = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Takes the first blocks of the diagonal, so the cases differ only in the length of the
        // line; five is the first length that leaves a special.
        PutAll(std::vector<Placed>(line.begin(), line.begin() + c.size));
        mBoard.Step(0.01f);
        int left = 0;
        for (const Block& block : mBoard.mPool)
        {
            // Blocks in the spawn row are not part of the exploded line, so they are left out of
            // the count.
            if (block.mInUse != 0 && block.mRow < BoardLattice::SPAWN_ROW)
            {
                left++;
                EXPECT_EQ(block.mType, BLOCK_TYPE_AREA_BLAST);
            }
        }
        EXPECT_EQ(left, c.specials);
    }
}

TEST_F(BoardTest, SimulationAcceptsOnlyMovesThatMatchAtTheTarget)
{
    const int W = BLOCK_TYPE_WILDCARD;
    struct Case
    {
        const char* name;
        std::vector<Placed> cells;
        int row;
        int col;
        int dir;
        bool accepted;
    };
    // Direction 0 goes down and to the left, so (1, 3) changes places with (0, 2). In the first
    // case the three 5s surround the cell being left, not the target (0, 0), and the move is
    // refused. The lone wildcard is accepted with only two blocks on the board, although
    // FindMatches wants three.
    const Case cases[] = {
        {"match only elsewhere",
         {{2, 0, 5, 5}, {2, 2, 5, 5}, {1, 1, 4, 4}, {0, 0, 1, 1}, {0, 2, 5, 5}},
         1,
         1,
         0,
         false},
        {"a spent bonus is no wildcard",
         {{2, 4, 3, 3}, {1, 1, 2, 2}, {1, 3, 7, BLOCK_TYPE_SCORE_BONUS}, {0, 2, 1, 1}},
         1,
         3,
         0,
         false},
        {"a wildcard matches", {{2, 4, 3, 3}, {1, 1, 2, 2}, {1, 3, 7, W}, {0, 2, 1, 1}}, 1, 3, 0, true},
        {"a lone wildcard among empty cells", {{1, 3, 0, W}, {0, 2, 1, 1}}, 1, 3, 0, true},
        {"onto a blocked cell", {{1, 3, 0, W}, {0, 2, 255, 14}}, 1, 3, 0, false},
        {"from row 0", {{0, 2, 0, W}}, 0, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PutAll(c.cells);
        // Starts false for each case, so a move refused without writing the result still reads as
        // no match.
        bool createsMatch = false;
        mBoard.SimulateMove(c.row, c.col, c.dir, &createsMatch);
        EXPECT_EQ(createsMatch, c.accepted);
    }
}

TEST_F(BoardTest, HintsAreTheFirstEightMovesInScanOrder)
{
    // With one kind everywhere each possible move matches, so only the scan order and the limit
    // decide which are kept. Row 0 has no moves; row 1 gives two for each of columns 1, 3, 5 and
    // 7, which makes eight.
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Put(row, col, 2);
        }
    }
    std::vector<std::string> hints;
    for (unsigned seed = 1; seed <= 60; seed++)
    {
        // GetHint picks one of the stored hints at random, so many seeds are needed to see them
        // all; fixed seeds keep the outcome the same in each run.
        znMath::Seed(seed);
        int row = -1;
        int col = -1;
        int dir = -1;
        ASSERT_TRUE(mBoard.FindHints());
        ASSERT_TRUE(mBoard.GetHint(&row, &col, &dir));
        const std::string hint = std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(dir);
        if (std::find(hints.begin(), hints.end(), hint) == hints.end())
        {
            hints.push_back(hint);
        }
    }
    // The hints turn up in random order, so they are sorted before the comparison.
    std::sort(hints.begin(), hints.end());
    EXPECT_EQ(hints, (std::vector<std::string>{"1,1,0", "1,1,1", "1,3,0", "1,3,1", "1,5,0", "1,5,1", "1,7,0",
                                               "1,7,1"}));
}

} // namespace
