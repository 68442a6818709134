/*
 * Puts blocks into chosen cells of a board and checks how they fall, explode, collect, animate,
 * draw and answer the mouse. The tests advance time in steps of their own through Update or
 * Refresh, then read the result straight from the blocks, the cells' resting, arriving and leaving
 * references, the targets' recorded arrivals or the commands queued in a layer. BlockTest adds
 * ways to place blocks already sliding; BlockEffectTest adds a particle template, since a
 * collected block's arrival depends on whether an effect could be started.
 */
#include "game/Block.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/particles/znParticlesFX.h"
#include "game/BoardLattice.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/game/BoardFakes.h"

namespace
{

TEST(BoardLatticeTest, CellsRowsAndPixels)
{
    int visible = 0;
    int all = 0;
    for (int row = -1; row <= BoardLattice::ROWS; row++)
    {
        for (int col = -1; col <= BoardLattice::COLS; col++)
        {
            if (BoardLattice::IsCell(row, col))
            {
                all++;
                visible += row < BoardLattice::SPAWN_ROW ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(visible, BoardLattice::VISIBLE_CELLS);
    EXPECT_EQ(all, BoardLattice::ALL_CELLS);

    BoardLattice lattice;
    lattice.Init();
    // Rows go upwards 36 pixels at a time, 518 - 13 * 36 = 50, and columns 36 to the right. Even
    // rows hold the 7 even columns from 0 to 12, odd rows the 6 between them.
    EXPECT_EQ(lattice.RowY(0), 518.0f);
    EXPECT_EQ(lattice.RowY(13), 50.0f);
    EXPECT_EQ(lattice.CellsInRow(12), 7);
    EXPECT_EQ(lattice.CellsInRow(13), 6);
    EXPECT_EQ(BoardLattice::CellX(12), 718.0f);
}

class BlockTest : public BoardFixture
{
protected:
    // A block leaving (row, col) in a direction, already on its way.
    Block* PutLeaving(int row, int col, int dir)
    {
        Block* const block = Put(row, col, 0);
        block->StartSlide(dir);
        return block;
    }

    // A block leaving (2, 2) for (1, 1) over (0, 2) and another block of
    // row 0.
    Block* SlideIntoOneOne(int rowZeroCol)
    {
        // (1, 3) closes the lower right, which leaves (1, 1). What happens next depends on
        // rowZeroCol: with 4 the cell (0, 0) is open and the slide can go on, with 0 both cells
        // under (1, 1) are held.
        Put(1, 3, 1);
        Put(0, 2, 1);
        Put(0, rowZeroCol, 1);
        Block* const block = Put(2, 2, 2);
        block->TryFall();
        return block;
    }

    // Updates in steps of 0.05 s.
    static void Run(Block* block, float seconds)
    {
        // The steps add up with rounding, so a sum just short of the end would buy one step too
        // many; the 0.001 prevents it, and 0.2 s is 4 steps.
        for (float t = 0.0f; t < seconds - 0.001f; t += 0.05f)
        {
            block->Update(0.05f);
        }
    }

    std::string Where(const Block* block) const
    {
        const char* const state = block->mState == BLOCK_RESTING ? "rests" : "slides";
        return std::string(state) + " " + std::to_string(block->mRow) + "," + std::to_string(block->mCol);
    }
};

TEST_F(BlockTest, GravityPicksTheFreeSideAndFollowsLeavingBlocks)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int>> resting;
        std::vector<std::vector<int>> leaving;
        int row;
        int col;
        const char* expected;
    };
    // A lower side that does not exist counts as closed, which sends columns 0 and 12 inward. A
    // leaver from (1, 1) going right crosses the way of a block coming from (2, 2), so the cell
    // still counts as held; one going left moves on ahead of it in the same direction, so the cell
    // may be entered at once.
    const Case cases[] = {
        {"row 0 never slides", {}, {}, 0, 2, "rests 0,2"},
        {"column 0 slides inward", {}, {}, 2, 0, "slides 1,1"},
        {"column 12 slides inward", {}, {}, 2, 12, "slides 1,11"},
        {"both below held", {{1, 1}, {1, 3}}, {}, 2, 2, "rests 2,2"},
        {"lower-left held", {{1, 1}}, {}, 2, 2, "slides 1,3"},
        {"lower-right held", {{1, 3}}, {}, 2, 2, "slides 1,1"},
        {"leaver going right holds lower-left", {}, {{1, 1, 1}}, 2, 2, "slides 1,3"},
        {"leaver going left is followed", {{1, 3}, {0, 2}}, {{1, 1, 0}}, 2, 2, "slides 1,1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mBoard.ClearPool();
        for (const std::vector<int>& cell : c.resting)
        {
            Put(cell[0], cell[1], 1);
        }
        for (const std::vector<int>& cell : c.leaving)
        {
            PutLeaving(cell[0], cell[1], cell[2]);
        }
        Block* const block = Put(c.row, c.col, 2);
        block->TryFall();
        EXPECT_EQ(Where(block), c.expected);
    }
}

TEST_F(BlockTest, SlideContinuesInTheFrameItArrivesAndSettlesClean)
{
    Block* const block = SlideIntoOneOne(4);
    ASSERT_EQ(Where(block), "slides 1,1");

    // 37.5 pixels: it reaches row 1 and leaves for (0, 0) at once.
    block->Update(0.25f);
    EXPECT_EQ(Where(block), "slides 0,0");
    EXPECT_EQ(mBoard.CellAt(2, 2)->leaving, nullptr);
    EXPECT_EQ(mBoard.CellAt(1, 1)->leaving, block);
    EXPECT_EQ(mBoard.CellAt(1, 1)->arriving, nullptr);
    EXPECT_EQ(mBoard.CellAt(0, 0)->arriving, block);

    // 75 pixels in all against the 72 of two rows; the 3 over are dropped, and the block sits
    // exactly on its cell.
    block->Update(0.25f);
    EXPECT_EQ(Where(block), "rests 0,0");
    EXPECT_EQ(mBoard.CellAt(0, 0)->resting, block);
    EXPECT_EQ(mBoard.CellAt(0, 0)->arriving, nullptr);
    EXPECT_EQ(mBoard.CellAt(1, 1)->leaving, nullptr);
    EXPECT_EQ(block->mX, 286.0f);
    EXPECT_EQ(block->mY, 518.0f);
}

TEST_F(BlockTest, FirstUpdatedBlockReservesASharedFreeCell)
{
    // A full row 0 and a block in (1, 3) leave (1, 1) as the one open cell, wanted by both blocks
    // of row 2. The left one was put first, is updated first and reserves it, so the right one
    // finds it taken.
    for (int col = 0; col <= 12; col += 2)
    {
        Put(0, col, 1);
    }
    Put(1, 3, 1);
    Block* const left = Put(2, 0, 2);
    Block* const right = Put(2, 2, 3);
    mBoard.Refresh(0.01f);
    EXPECT_EQ(mBoard.CellAt(1, 1)->arriving, left);
    EXPECT_EQ(Where(right), "rests 2,2");
}

TEST_F(BlockTest, ExplosionsSpareBlockedCellsAndChainThroughAreaBlasts)
{
    struct Case
    {
        const char* name;
        int type;
        // Cells with their kind and type; the first one explodes.
        std::vector<std::vector<int>> cells;
        // Which of the cells still hold their block afterwards.
        std::vector<bool> kept;
    };
    // In the first case (3, 3) is itself an area blast next to (2, 2), so it takes (4, 4), which
    // the first blast does not reach; (0, 0) and (2, 6) are next to neither, and the blocked (1,
    // 1) withstands the blast. In the second, visible blocks of kind 2 go, special types included,
    // but (13, 1) is in the spawn row and stays, as do another kind and a blocked cell.
    const Case cases[] = {
        {"area blast",
         BLOCK_TYPE_AREA_BLAST,
         {{2, 2, 4, 8},
          {1, 1, 255, 14},
          {1, 3, 1, 1},
          {3, 3, 2, 8},
          {4, 4, 5, 5},
          {0, 0, 3, 3},
          {2, 6, 3, 3}},
         {false, true, false, false, false, true, true}},
        {"kind clear",
         BLOCK_TYPE_KIND_CLEAR,
         {{0, 0, 2, 9}, {5, 5, 2, 2}, {12, 12, 2, 10}, {13, 1, 2, 2}, {3, 3, 3, 3}, {7, 7, 255, 14}},
         {false, false, false, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mBoard.ClearPool();
        std::vector<Block*> blocks;
        for (const std::vector<int>& cell : c.cells)
        {
            blocks.push_back(Put(cell[0], cell[1], cell[2], cell[3]));
        }
        blocks[0]->Explode(Block::DOWN_RIGHT);
        for (size_t i = 0; i < c.cells.size(); i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(mBoard.BlockAt(c.cells[i][0], c.cells[i][1]) != nullptr, c.kept[i]);
            EXPECT_EQ(blocks[i]->mInUse != 0, c.kept[i]);
        }
    }
    Block* const blocked = Put(6, 6, 255, BLOCK_TYPE_BLOCKED);
    blocked->Explode(Block::DOWN_RIGHT);
    EXPECT_EQ(mBoard.BlockAt(6, 6), blocked);
}

TEST_F(BlockTest, VanishMakesOneUpperNeighbourWaitOnlyWhenBothHoldABlock)
{
    struct Case
    {
        bool upperLeft;
        int dir;
        const char* waits;
    };
    // dir is the way the favoured block falls: from the upper left it falls down and right into
    // (1, 1), so DOWN_RIGHT makes the right one wait. With a single block above there is no
    // contest and nobody waits.
    const Case cases[] = {{true, Block::DOWN_RIGHT, "right"},
                          {true, Block::DOWN_LEFT, "left"},
                          {false, Block::DOWN_RIGHT, "none"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.waits);
        mBoard.ClearPool();
        Block* const gone = Put(1, 1, 0);
        Block* const left = c.upperLeft ? Put(2, 0, 1) : nullptr;
        Block* const right = Put(2, 2, 1);
        gone->Vanish(c.dir);
        EXPECT_EQ(mBoard.CellAt(1, 1)->resting, nullptr);
        const std::string waits = left != nullptr && left->mWaitOneFrame != 0 ? "left"
                                  : right->mWaitOneFrame != 0                 ? "right"
                                                                              : "none";
        EXPECT_EQ(waits, c.waits);
    }
}

// A removed block's slot is reused: the new block's reference must survive
// the old one leaving the cell it slid out of.
TEST_F(BlockTest, ExplodingASlidingBlockClearsOnlyItsOwnReferences)
{
    Block* const slider = SlideIntoOneOne(0);
    ASSERT_EQ(Where(slider), "slides 1,1");
    Block* const follower = Put(3, 3, 4);
    // Set by hand, while follower really rests in (3, 3). The explosion may clear a reference only
    // after finding the slider in it: it does in (1, 1), and not in (2, 2).
    mBoard.CellAt(2, 2)->leaving = follower;
    slider->Explode(Block::DOWN_RIGHT);
    EXPECT_EQ(mBoard.CellAt(1, 1)->arriving, nullptr);
    EXPECT_EQ(mBoard.CellAt(2, 2)->leaving, follower);
}

class BlockEffectTest : public BlockTest
{
protected:
    static constexpr znResourceId COLLECT = znMakeId('B', 'D', 'R', 'Q');

    // A continuous effect: it tells its listener when its mover ends.
    static void LoadCollectEffect()
    {
        znParticleTemplate& slot = gParticles.mTemplates[0];
        slot.mId = COLLECT;
        slot.mRate = {10.0f, 10.0f};
        slot.mLife = {1.0f, 1.0f};
    }

    static znParticlesFX* RunningEffect()
    {
        for (znParticlesFX& effect : gParticles.mEffects)
        {
            if (effect.IsInUse())
            {
                return &effect;
            }
        }
        return nullptr;
    }
};

TEST_F(BlockEffectTest, CollectGoesToTheTargetOfItsTypeAtOnceWithoutAnEffect)
{
    struct Case
    {
        const char* name;
        int kind;
        int type;
        std::vector<intptr_t> requirements;
        std::vector<intptr_t> clock;
        std::vector<intptr_t> score;
        int kindAfter;
    };
    // No particle template is set up, so no effect can start and the arrival comes during Explode.
    // The value that arrives is the kind: 3 for the plain block, 7 for both bonuses, whose kind is
    // changed first; an area blast goes to no target.
    const Case cases[] = {
        {"plain", 3, 3, {3}, {}, {}, 3},
        {"time bonus", 4, BLOCK_TYPE_TIME_BONUS, {}, {7}, {}, 7},
        {"score bonus", 2, BLOCK_TYPE_SCORE_BONUS, {}, {}, {7}, 7},
        {"area blast", 5, BLOCK_TYPE_AREA_BLAST, {}, {}, {}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mRequirements.mArrivals.clear();
        mClockTarget.mArrivals.clear();
        mScoreTarget.mArrivals.clear();
        Block* const block = Put(4, 4, c.kind, c.type);
        block->Explode(Block::DOWN_RIGHT);
        EXPECT_EQ(mRequirements.mArrivals, c.requirements);
        EXPECT_EQ(mClockTarget.mArrivals, c.clock);
        EXPECT_EQ(mScoreTarget.mArrivals, c.score);
        EXPECT_EQ(block->mKind, c.kindAfter);
    }
}

// From (322, 554) to the icon's centre (136, 136): 457.5 px, 0.915 s.
TEST_F(BlockEffectTest, CollectArrivesWhenTheEffectReachesTheIcon)
{
    LoadCollectEffect();
    Put(0, 0, 3)->Explode(Block::DOWN_RIGHT);
    ASSERT_NE(RunningEffect(), nullptr);
    // 91 steps make 0.91 s, just short of 0.915; two more make 0.93 and are past it.
    for (int frame = 0; frame < 91; frame++)
    {
        gParticles.Refresh(0.01f);
    }
    EXPECT_TRUE(mRequirements.mArrivals.empty());
    for (int frame = 0; frame < 2; frame++)
    {
        gParticles.Refresh(0.01f);
    }
    EXPECT_EQ(mRequirements.mArrivals, (std::vector<intptr_t>{3}));
}

TEST_F(BlockEffectTest, CollectArrivesAtOnceWhenEveryEffectIsRunning)
{
    LoadCollectEffect();
    for (int i = 0; i < znParticles::EFFECT_COUNT; i++)
    {
        gParticles.Spawn(COLLECT, 0.0f, 0.0f);
    }
    Put(0, 0, 6)->Explode(Block::DOWN_RIGHT);
    EXPECT_EQ(mRequirements.mArrivals, (std::vector<intptr_t>{6}));
}

// A group's special may be a blocked cell: its kind has no colour of its own.
TEST_F(BlockEffectTest, BlockedCellCollectTakesTheLastColours)
{
    LoadCollectEffect();
    Block* const block = Put(2, 2, 1);
    // Blocked cells have kind 255 in these tests, far beyond the playing kinds, so it can't pick a
    // colour by itself and the last pair is used.
    block->MakeSpecial(BLOCK_TYPE_BLOCKED);
    block->StartCollect();
    const znParticlesFX* const effect = RunningEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->mColor1, 0xFFC8C8C8u);
    EXPECT_EQ(effect->mColor2, 0xFFFFFFFFu);
}

std::vector<std::vector<int>> Queued(const znLayer& layer)
{
    std::vector<std::vector<int>> queued;
    for (int i = 0; i < layer.mCount; i++)
    {
        const znDrawCommand& c = layer.mCommands[i];
        queued.push_back({c.mSrcX, c.mSrcY, c.mSrcWidth, c.mSrcHeight, c.mX, c.mY, c.mScale ? 1 : 0});
    }
    return queued;
}

TEST_F(BlockTest, AnimationsRunOutAsTimed)
{
    mBoard.mSettled = 1;
    Block* const block = Put(0, 0, 1);
    // A blink switched off ends at full opacity the next time it would
    // pass the middle of its cycle.
    block->SetBlink(true);
    Run(block, 0.2f);
    EXPECT_LT(block->mAlpha, 1.0f);
    block->SetBlink(false);
    Run(block, 1.0f);
    EXPECT_EQ(block->mAlpha, 1.0f);
    EXPECT_EQ(block->mBlinkPhase, 0.0f);

    block->MakeSpecial(BLOCK_TYPE_KIND_CLEAR);
    // The sparkle lasts about 1.5 s, so it still runs at 1.45 and is over at 1.55; the hint's 5 s
    // are bracketed likewise by 4.9 and 5.1.
    Run(block, 1.45f);
    EXPECT_NE(block->mSparkling, 0);
    Run(block, 0.1f);
    EXPECT_EQ(block->mSparkling, 0);

    block->SetHint(true, Block::DOWN_RIGHT);
    Run(block, 4.9f);
    EXPECT_NE(block->mHinted, 0);
    Run(block, 0.2f);
    EXPECT_EQ(block->mHinted, 0);
    EXPECT_EQ(block->mHintDirection, -1);

    // Off the play page the hint outlives a moving board.
    block->SetHint(true, Block::DOWN_RIGHT);
    mBoard.ClearSettled();
    mScreen.mPage = PlayScreen::PAGE_HELP;
    Run(block, 0.1f);
    EXPECT_NE(block->mHinted, 0);
    mScreen.mPage = PlayScreen::PAGE_PLAY;
    Run(block, 0.05f);
    EXPECT_EQ(block->mHinted, 0);
}

TEST_F(BlockTest, DrawShowsKindOverlayAndSparkleByType)
{
    struct Case
    {
        const char* name;
        int kind;
        int type;
        bool small;
        std::vector<std::vector<int>> queued;
    };
    // Kinds lie two to a row in 72-pixel squares: kind 3 is at 3 % 2 * 72 = 72 and 3 / 2 * 72 =
    // 72. Wildcard and blocked have pictures of their own instead, and fixed puts a second picture
    // over its kind. A small block is placed by the cell's centre, 286 + 36 and 518 + 36, and is
    // scaled.
    const Case cases[] = {
        {"plain", 3, 3, false, {{72, 72, 72, 72, 286, 518, 0}}},
        {"small", 4, 4, true, {{0, 144, 72, 72, 322, 554, 1}}},
        {"wildcard", 2, BLOCK_TYPE_WILDCARD, false, {{72, 288, 72, 72, 286, 518, 0}}},
        {"blocked", 255, BLOCK_TYPE_BLOCKED, false, {{72, 216, 72, 72, 286, 518, 0}}},
        {"fixed",
         1,
         BLOCK_TYPE_FIXED,
         false,
         {{72, 0, 72, 72, 286, 518, 0}, {216, 216, 72, 72, 286, 518, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mBoard.ClearPool();
        Block* const block = Put(0, 0, c.kind, c.type);
        block->mSmall = c.small ? 1 : 0;
        mBoard.mLayer.Clear();
        block->Draw(mBoard.mLayer);
        EXPECT_EQ(Queued(mBoard.mLayer), c.queued);
    }
    // 0.1 s into the sparkle: frame 3, drawn rotated about the centre.
    Block* const sparkling = Put(0, 4, 0);
    sparkling->MakeSpecial(BLOCK_TYPE_KIND_CLEAR);
    sparkling->Update(0.1f);
    mBoard.mLayer.Clear();
    sparkling->Draw(mBoard.mLayer);
    ASSERT_EQ(mBoard.mLayer.mCount, 3);
    EXPECT_EQ(Queued(mBoard.mLayer)[2], (std::vector<int>{296, 440, 72, 72, 466, 554, 0}));
}

TEST_F(BlockTest, OverlayShowsTheHintFrameAndItsArrow)
{
    Block* const block = Put(0, 2, 3);
    mBoard.mSettled = 1;
    block->SetHint(true, Block::DOWN_LEFT);
    block->Update(0.05f);
    mBoard.mOverLayer.Clear();
    block->DrawOverlay(mBoard.mOverLayer);
    // The 88-pixel frame stands out by 8 on each side of the 72-pixel block at (358, 518); the
    // arrow is queued after it and so lies on top.
    EXPECT_EQ(Queued(mBoard.mOverLayer),
              (std::vector<std::vector<int>>{{288, 0, 88, 88, 350, 510, 0}, {403, 0, 27, 27, 367, 554, 0}}));
    EXPECT_GT(block->mHintArrowLeft, 0.0f);
    EXPECT_EQ(block->mHintArrowRight, 0.0f);

    block->SetHint(false, -1);
    mBoard.mOverLayer.Clear();
    block->DrawOverlay(mBoard.mOverLayer);
    EXPECT_EQ(mBoard.mOverLayer.mCount, 0);
}

TEST_F(BlockTest, BoardDrawsOnlyOnThePlayPageAndCoversTheSpawnRow)
{
    Put(0, 0, 1);
    Put(13, 1, 2);
    mScreen.mPage = PlayScreen::PAGE_HELP;
    mBoard.Draw();
    EXPECT_EQ(mBoard.mLayer.mCount, 0);

    mScreen.mPage = PlayScreen::PAGE_PLAY;
    mBoard.Draw();
    // The block in row 13 is not queued. The strip comes last and runs from 284 to 790, the right
    // edge of column 12 at 718 + 72.
    EXPECT_EQ(Queued(mBoard.mLayer),
              (std::vector<std::vector<int>>{{72, 0, 72, 72, 286, 518, 0}, {284, 600, 506, 76, 284, 44, 0}}));
}

// The block at (2, 2) has its box at (358, 446); (1, 3) and (3, 3) are its
// diamond's neighbours.
TEST_F(BlockTest, HoverFollowsTheDiamondOfARestingBlock)
{
    struct Case
    {
        int x;
        int y;
        const char* hovered;
    };
    // A point hits when its distances from the centre (394, 482), across and down added, stay
    // within the diamond's 36: 360, 482 gives 34, while 360, 448 near the box's corner gives 68.
    // 430, 518 is the centre of (1, 3).
    const Case cases[] = {
        {394, 482, "2,2"}, {360, 482, "2,2"}, {360, 448, "none"}, {429, 450, "none"}, {430, 518, "1,3"},
    };
    FakeMouse mouse;
    gDev.SetMouseSource(&mouse);
    // Row 0 is filled and both cells under (2, 2) are held, because Refresh also lets blocks fall
    // and the hover is checked on resting ones.
    for (int col = 0; col <= 12; col += 2)
    {
        Put(0, col, 1);
    }
    Put(1, 3, 2);
    Put(1, 1, 255, BLOCK_TYPE_BLOCKED);
    Put(2, 2, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        mouse.mX = c.x;
        mouse.mY = c.y;
        mBoard.Refresh(0.01f);
        const Block* const hovered = mBoard.GetHovered();
        const std::string where =
            hovered == nullptr ? "none" : std::to_string(hovered->mRow) + "," + std::to_string(hovered->mCol);
        EXPECT_EQ(where, c.hovered);
    }
}

} // namespace
