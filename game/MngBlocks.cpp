/*
 * Runs the board: a fixed pool owns the blocks, and the cell table points to the one resting in,
 * arriving at or leaving each cell. Step finds groups, tells the listeners, explodes the groups
 * and refills the spawn row; without a group it tracks whether the board has come to rest and then
 * looks for a hint. Refresh, called apart from Step, updates the blocks, the hovered one and the
 * idle shine. A level is set up with Fill first, then ApplyBlockedCells, which works on the blocks
 * already there.
 */
#include "game/MngBlocks.h"

#include <cmath>

#include "engine/dev/znDev.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "game/GroupListener.h"
#include "game/LevelDef.h"
#include "game/PlayScreen.h"

namespace
{

constexpr int LAYER_CAPACITY = 392;
constexpr int LAYER_DEPTH = 30;
constexpr int OVER_LAYER_CAPACITY = 98;
constexpr int OVER_LAYER_DEPTH = 20;
constexpr znResourceId SHEET = znMakeId('B', 'R', 'I', 'K');
constexpr znResourceId SHINE_EFFECT = znMakeId('S', 'H', 'I', 'N');
constexpr int CELL_INDEX_COUNT = BoardLattice::ROWS * BoardLattice::COLS;
constexpr int SPECIAL_PICKS = 20;

// The spawn row's cover: a piece of the play screen's interface image.
constexpr int COVER_SRC_X = 284;
constexpr int COVER_SRC_Y = 600;
constexpr int COVER_WIDTH = 506;
constexpr int COVER_HEIGHT = 76;
constexpr int COVER_X = 284;
constexpr int COVER_Y = 44;

// Scratch values of the move simulation. A wildcard takes a value no kind
// has, so a spent bonus (kind 7) stays a kind of its own.
constexpr int SCRATCH_NONE = -1;
constexpr int SCRATCH_EMPTY = 255;
constexpr int SCRATCH_WILDCARD = 1000;

// Counts all places of the grid, those that are not cells too, so callers check IsCell first where
// a place may lie outside.
int CellIndex(int row, int col)
{
    return row * BoardLattice::COLS + col;
}

// Not transitive: a wildcard is alike with both 2 and 3, which are not alike with each other.
bool ScratchAlike(int a, int b)
{
    return a == b || a == SCRATCH_WILDCARD || b == SCRATCH_WILDCARD;
}

} // namespace

// Every block a walk reaches; split into groups of MatchGroup's size when
// it is committed, so no block of a large match is lost.
struct MngBlocks::WalkList
{
    int count = 0;
    MatchEntry entries[BoardLattice::ALL_CELLS];

    // Refusing a cell already listed keeps the count within ALL_CELLS, so the array needs no check
    // of its own.
    bool Add(const MatchEntry& entry)
    {
        for (int i = 0; i < count; i++)
        {
            if (entries[i].row == entry.row && entries[i].col == entry.col)
            {
                return false;
            }
        }
        entries[count++] = entry;
        return true;
    }
};

// The board as bare values, on which a move can be tried without touching a block.
struct MngBlocks::Scratch
{
    int values[CELL_INDEX_COUNT];
    bool blocked[CELL_INDEX_COUNT];

    int At(int row, int col) const
    {
        // A place off the board reads as empty, so a line shifted in from the edge ends in an
        // empty cell.
        return BoardLattice::IsCell(row, col) ? values[CellIndex(row, col)] : SCRATCH_EMPTY;
    }
};

MngBlocks::MngBlocks()
    : mLattice(), mPool(), mCells(), mGroupCount(0), mGroups(), mHasHint(0), mHintRow(0), mHintCol(0),
      mHintDir(0), mSettled(0), mAppearing(0), mIdleShine(1.0f), mImage(nullptr), mHovered(nullptr),
      mComboEnd(-1.0f), mFillRows(0), mLinks()
{
}

bool MngBlocks::Init()
{
    mLayer.Create("MngBlocks", LAYER_CAPACITY, LAYER_DEPTH);
    mOverLayer.Create("MngBlocksOver", OVER_LAYER_CAPACITY, OVER_LAYER_DEPTH);
    mImage = gResource.GetImage(SHEET);
    mLattice.Init();
    mSettled = 0;
    mHasHint = 0;
    return true;
}

bool MngBlocks::Term()
{
    mLayer.Destroy();
    mOverLayer.Destroy();
    return true;
}

bool MngBlocks::Refresh(float dt)
{
    // The hover test comes first and so uses the positions from before this update's movement.
    UpdateHovered();
    UpdateBlocks(dt);
    IdleShine(dt);
    return true;
}

bool MngBlocks::Draw()
{
    if (!IsOnPlayPage())
    {
        return true;
    }
    for (Block& block : mPool)
    {
        // Blocks waiting in the spawn row are not drawn.
        if (block.mInUse != 0 && block.mRow < BoardLattice::SPAWN_ROW)
        {
            block.Draw(mLayer);
            block.DrawOverlay(mOverLayer);
        }
    }
    // Pushed after the blocks into the same layer, as the cover has to lie over them.
    mLayer.Push(mLinks.screen->GetInterfaceImage(), COVER_SRC_X, COVER_SRC_Y, COVER_WIDTH, COVER_HEIGHT,
                COVER_X, COVER_Y, 1.0f, 0xFFFFFFFF);
    return true;
}

bool MngBlocks::IsOnPlayPage() const
{
    // Without a screen the board counts as not on the play page and, in IsPaused, as not paused.
    return mLinks.screen != nullptr && mLinks.screen->GetPage() == PlayScreen::PAGE_PLAY;
}

bool MngBlocks::IsPaused() const
{
    return mLinks.screen != nullptr && mLinks.screen->IsPaused();
}

Block* MngBlocks::GetSelected() const
{
    return mLinks.screen != nullptr ? mLinks.screen->GetSelected() : nullptr;
}

// Cells and pool are cleared together, so that no cell points to a block that has been handed
// back. The groups and the hovered block go for the same reason.
void MngBlocks::ClearPool()
{
    for (auto& row : mCells)
    {
        for (BlockCell& cell : row)
        {
            cell = BlockCell{nullptr, nullptr, nullptr};
        }
    }
    for (Block& block : mPool)
    {
        block.Reset(this);
    }
    mGroupCount = 0;
    mHovered = nullptr;
}

// Takes the first free block of the pool, or gives null when all are in use. The block is in no
// cell until the caller calls SetCell.
Block* MngBlocks::AllocBlock()
{
    for (Block& block : mPool)
    {
        if (block.mInUse == 0)
        {
            block.Reset(this);
            block.mInUse = 1;
            return &block;
        }
    }
    return nullptr;
}

BlockCell* MngBlocks::CellAt(int row, int col)
{
    return BoardLattice::IsCell(row, col) ? &mCells[row][col] : nullptr;
}

Block* MngBlocks::BlockAt(int row, int col) const
{
    // Only the range is checked, so callers may ask about a place that is not a cell; they get
    // null, as no block rests there.
    if (row < 0 || row >= BoardLattice::ROWS || col < 0 || col >= BoardLattice::COLS)
    {
        return nullptr;
    }
    return mCells[row][col].resting;
}

// The resting block comes first, then one still on its way in. The move simulation uses this so
// that a cell about to be filled does not count as empty.
Block* MngBlocks::AnyBlockAt(int row, int col) const
{
    Block* const resting = BlockAt(row, col);
    if (resting != nullptr || !BoardLattice::IsCell(row, col))
    {
        return resting;
    }
    return mCells[row][col].arriving;
}

void MngBlocks::Fill(int rows)
{
    // Kept so that RedrawUnblocked can deal the same rows again.
    mFillRows = rows;
    for (int row = 0; row < rows; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Block* const block = AllocBlock();
            if (block == nullptr)
            {
                return;
            }
            block->RandomKind();
            block->SetCell(row, col);
            block->Settle();
            // Blocks below the spawn row start invisible; StartAppearing sets off their entry.
            block->mAlpha = row < BoardLattice::SPAWN_ROW ? 0.0f : 1.0f;
        }
    }
    // The whole board is dealt again, not just the blocks in a group, until it has no group and at
    // least one move.
    while (!IsFillDone())
    {
        DrawKinds(rows);
    }
    // A countdown left from the board before must not end a combo on this one.
    mComboEnd = -1.0f;
}

bool MngBlocks::IsFillDone()
{
    // The hint search runs only on a board without groups, so the hint it leaves behind belongs to
    // the deal that is kept.
    return FindMatches() == 0 && FindHints();
}

void MngBlocks::DrawKinds(int rows)
{
    for (int row = 0; row < rows; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Block* const block = BlockAt(row, col);
            if (block != nullptr && block->mType != BLOCK_TYPE_BLOCKED)
            {
                block->RandomKind();
            }
        }
    }
}

void MngBlocks::StartAppearing()
{
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Block* const block = BlockAt(row, col);
            if (block != nullptr && block->mType != BLOCK_TYPE_BLOCKED)
            {
                block->SetState(BLOCK_APPEARING);
                // Times start at or below zero, further below the lower and the further right the
                // cell: row 12, column 4 gets -0.48 - 0.12 = -0.60, and row 10, column 4 gets
                // -0.48 - 0.24 = -0.72.
                block->mAppearTime =
                    -(0.12f * static_cast<float>(col)) - 0.06f * static_cast<float>(14 - row);
            }
        }
    }
}

// Takes one byte per place in CellIndex order, nonzero for blocked. Cells without a resting block
// are passed over, so the board has to be filled first.
void MngBlocks::ApplyBlockedCells(const uint8_t* cells)
{
    bool any = false;
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Block* const block = BlockAt(row, col);
            if (cells[CellIndex(row, col)] != 0 && block != nullptr)
            {
                block->MakeSpecial(BLOCK_TYPE_BLOCKED);
                any = true;
            }
        }
    }
    Move moves[MAX_HINTS];
    // Without a newly blocked cell the move Fill made sure of still stands, and the search is
    // saved.
    if (any && CollectMoves(moves) == 0)
    {
        RedrawUnblocked();
    }
}

// Blocked cells can take every move the fill left: the free blocks are dealt
// again until the board has a move and no group.
void MngBlocks::RedrawUnblocked()
{
    // Capped, since the blocked cells may leave no room for a move at all; the last deal then
    // stands.
    for (int tries = 0; tries < BLOCKED_REDRAWS; tries++)
    {
        DrawKinds(mFillRows);
        if (IsFillDone())
        {
            return;
        }
    }
}

// Rebuilds mGroups from nothing on each call and returns their number. Walks start from resting
// blocks in the visible rows; a cell marked by an earlier walk does not start another.
int MngBlocks::FindMatches()
{
    uint8_t visited[CELL_INDEX_COUNT] = {};
    mGroupCount = 0;
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            const Block* const block = BlockAt(row, col);
            if (block == nullptr || visited[CellIndex(row, col)] != 0)
            {
                continue;
            }
            WalkList walk;
            Walk(*block, visited, walk);
            // A pair ends here: starting from one of two like blocks, the walk lists the other and
            // stops with a count of 1.
            if (walk.count >= 3)
            {
                Commit(walk);
            }
        }
    }
    return mGroupCount;
}

// A walk of 40 blocks becomes groups of 32 and 8. The last part can be smaller than three, as 33
// gives 32 and 1, so listeners must not count on a least size. What goes past MAX_GROUPS is left
// out.
void MngBlocks::Commit(const WalkList& walk)
{
    for (int first = 0; first < walk.count && mGroupCount < MAX_GROUPS; first += MatchGroup::MAX_ENTRIES)
    {
        MatchGroup& group = mGroups[mGroupCount++];
        group.Clear();
        for (int i = first; i < walk.count && i < first + MatchGroup::MAX_ENTRIES; i++)
        {
            group.Add(walk.entries[i]);
        }
    }
}

// A block with two or more like neighbours not yet visited takes them into
// the group and the walk goes on from each of them.
void MngBlocks::Walk(const Block& from, uint8_t* visited, WalkList& walk)
{
    Block* counted[BoardLattice::NEIGHBOUR_COUNT];
    int count = 0;
    for (const BoardLattice::Offset& offset : BoardLattice::NEIGHBOURS)
    {
        const int row = from.mRow + offset.row;
        const int col = from.mCol + offset.col;
        Block* const next = BoardLattice::IsCell(row, col) ? BlockAt(row, col) : nullptr;
        if (next == nullptr || !Block::Alike(from, *next) || visited[CellIndex(row, col)] != 0)
        {
            continue;
        }
        // Listed before the count is known, which is how the starting block gets in. In a line A B
        // C the walk from B lists A and C; the walk from A then finds B alone, lists it and stops,
        // giving three.
        walk.Add(MatchEntry{row, col, next->mKind, next->mType});
        counted[count++] = next;
    }
    if (count < 2)
    {
        return;
    }
    // The marks are set after the counting and before the walks go on. Each further step needs two
    // unmarked cells and marks them, so the recursion ends.
    for (const BoardLattice::Offset& offset : BoardLattice::NEIGHBOURS)
    {
        if (BoardLattice::IsCell(from.mRow + offset.row, from.mCol + offset.col))
        {
            visited[CellIndex(from.mRow + offset.row, from.mCol + offset.col)] = 1;
        }
    }
    for (int i = 0; i < count; i++)
    {
        Walk(*counted[i], visited, walk);
    }
}

void MngBlocks::Step(float dt)
{
    if (FindMatches() > 0)
    {
        // Combo and score hear of the groups while the blocks still stand, the combo first; clock
        // and screen hear after the explosions. The groups themselves stay unchanged throughout,
        // so all four get the same list.
        TellGroups(mLinks.combo);
        TellGroups(mLinks.score);
        for (int i = 0; i < mGroupCount; i++)
        {
            ExplodeGroup(mGroups[i]);
        }
        TellGroups(mLinks.clock);
        TellGroups(mLinks.screen);
        Refill();
        return;
    }
    bool appearing = false;
    bool still = true;
    for (const Block& block : mPool)
    {
        if (block.mInUse == 0)
        {
            continue;
        }
        appearing = appearing || block.mState == BLOCK_APPEARING;
        // Appearing blocks count as still, so a new board can settle and get its hint while they
        // come in.
        still = still && (block.mState == BLOCK_RESTING || block.mState == BLOCK_APPEARING);
    }
    mAppearing = appearing ? 1 : 0;
    // Runs once each time the board comes to rest: the combo countdown starts at 0 and a hint is
    // chosen. Searching on every update would try all moves again and keep changing the hint.
    if (still && mSettled == 0)
    {
        mSettled = 1;
        mComboEnd = 0.0f;
        FindHints();
    }
    else if (still && mComboEnd >= 0.0f)
    {
        // Grows only while the board stays still. If blocks move before the delay is over, the
        // next settling starts it again from 0, so a chain of matches keeps its combo.
        mComboEnd += dt;
        if (mComboEnd > COMBO_END_DELAY)
        {
            // Below zero means no countdown, so the listener is told once per settling.
            mComboEnd = -1.0f;
            if (mLinks.combo != nullptr)
            {
                mLinks.combo->OnComboEnd();
            }
        }
    }
    else if (!still)
    {
        mSettled = 0;
    }
    Refill();
}

void MngBlocks::TellGroups(GroupListener* listener)
{
    if (listener != nullptr)
    {
        listener->OnGroups(mGroupCount, mGroups);
    }
}

// A group of five or more leaves one block behind as a special; the pick
// prefers a plain block by the types the search saw.
void MngBlocks::ExplodeGroup(const MatchGroup& group)
{
    // Matches no entry, so a group below five explodes whole.
    int picked = -1;
    int special = BLOCK_TYPE_NONE;
    if (group.mCount >= 5)
    {
        // Each try may hit any entry, even one tried before. If all tries land on specials, the
        // last one is kept.
        for (int picks = 0; picks < SPECIAL_PICKS; picks++)
        {
            picked = znMath::RandInt(0, group.mCount - 1);
            if (group.mEntries[picked].type <= BLOCK_TYPE_NONE)
            {
                break;
            }
        }
        // Without a screen, or when the level draws no special, special stays BLOCK_TYPE_NONE and
        // the picked block explodes with the rest.
        if (mLinks.screen != nullptr)
        {
            special = mLinks.screen->GetLevel().DrawMatchSpecial();
        }
    }
    for (int i = 0; i < group.mCount; i++)
    {
        Block* const block = BlockAt(group.mEntries[i].row, group.mEntries[i].col);
        // The entries are a record from the search, so the cell is looked up now and passed over
        // if nothing rests there.
        if (block == nullptr)
        {
            continue;
        }
        if (i == picked && special != BLOCK_TYPE_NONE)
        {
            block->MakeSpecial(special);
            block->StartCollect();
        }
        else
        {
            block->Explode(Block::DOWN_RIGHT);
        }
    }
}

// Gives every free cell of the spawn row a new block. Step calls it whether or not there was a
// group, so a cell that has to wait is tried again on the next step.
void MngBlocks::Refill()
{
    for (int col = 1; col < BoardLattice::COLS; col += 2)
    {
        const BlockCell& cell = mCells[BoardLattice::SPAWN_ROW][col];
        // A block still leaving keeps the cell taken, so two blocks do not overlap in it.
        if (cell.resting != nullptr || cell.arriving != nullptr || cell.leaving != nullptr)
        {
            continue;
        }
        Block* const block = AllocBlock();
        if (block == nullptr)
        {
            return;
        }
        // A wildcard below can make every kind complete a line: the draws
        // are capped and the last one stands.
        int draws = 0;
        do
        {
            // Drawn before the block is put in its cell, so that a new block does not complete a
            // line just by arriving.
            block->RandomKind();
            draws++;
        } while (draws < REFILL_DRAWS && (CompletesLine(*block, col, -1) || CompletesLine(*block, col, 1)));
        block->SetCell(BoardLattice::SPAWN_ROW, col);
        block->Settle();
    }
}

// Looks along one diagonal below the spawn cell: column 5 with side -1 checks column 4 one row
// down and column 3 two rows down. Past the board's edge BlockAt gives null and no line is
// possible.
bool MngBlocks::CompletesLine(const Block& fresh, int col, int side) const
{
    const Block* const below = BlockAt(BoardLattice::SPAWN_ROW - 1, col + side);
    const Block* const further = BlockAt(BoardLattice::SPAWN_ROW - 2, col + 2 * side);
    // Neighbours are compared in pairs, not the two ends, so a wildcard in the middle joins blocks
    // of different kinds.
    return below != nullptr && further != nullptr && Block::Alike(fresh, *below) &&
           Block::Alike(*below, *further);
}

void MngBlocks::UpdateHovered()
{
    mHovered = nullptr;
    int mouseX = 0;
    int mouseY = 0;
    gDev.GetMousePos(mouseX, mouseY);
    const float mx = static_cast<float>(mouseX);
    const float my = static_cast<float>(mouseY);
    const float size = static_cast<float>(BoardLattice::CELL_SIZE);
    const float half = size / 2.0f;
    for (Block& block : mPool)
    {
        // Only a resting, unblocked block below the spawn row can be hovered.
        if (block.mInUse == 0 || block.mState != BLOCK_RESTING || block.mType == BLOCK_TYPE_BLOCKED ||
            block.mRow >= BoardLattice::SPAWN_ROW)
        {
            continue;
        }
        if (mx < block.mX || mx >= block.mX + size || my < block.mY || my >= block.mY + size)
        {
            continue;
        }
        // The box test above lets in the corners; this cuts the cell down to a diamond. The height
        // allowed shrinks from half at the centre to 0 at the side: with a half of 30, a mouse 10
        // to the side hits when it is less than 20 above or below the centre.
        if (std::fabs(my - block.mY - half) <
            znMath::Remap(std::fabs(mx - block.mX - half), 0.0f, half, half, 0.0f))
        {
            mHovered = &block;
            return;
        }
    }
}

// Cell by cell from the bottom, resting before arriving; a block that moves
// on into a cell not yet visited is not updated again.
void MngBlocks::UpdateBlocks(float dt)
{
    // One flag per pool block, as a block can turn up in a second cell after its update has moved
    // it on.
    bool updated[POOL_SIZE] = {};
    for (int row = 0; row < BoardLattice::ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            Block* const resting = mCells[row][col].resting;
            UpdateOnce(resting, updated, dt);
            // Read only now, since updating the resting block may have changed the cell.
            UpdateOnce(mCells[row][col].arriving, updated, dt);
        }
    }
}

// The block's distance from the start of mPool is its flag, so only null or blocks of this pool
// may be passed.
void MngBlocks::UpdateOnce(Block* block, bool* updated, float dt)
{
    if (block == nullptr || block->mInUse == 0 || updated[block - mPool])
    {
        return;
    }
    updated[block - mPool] = true;
    block->Update(dt);
}

void MngBlocks::IdleShine(float dt)
{
    // The wait stands still off the play page and while paused.
    if (!IsOnPlayPage() || IsPaused())
    {
        return;
    }
    mIdleShine -= dt;
    // The wait runs on below zero while blocks move, so a shine can come as soon as the board
    // settles.
    if (mIdleShine >= 0.0f || mSettled == 0)
    {
        return;
    }
    const int row = znMath::RandInt(0, BoardLattice::VISIBLE_ROWS - 1);
    const int col = znMath::RandInt(0, BoardLattice::VISIBLE_ROWS - 1);
    Block* const block = BlockAt(row, col);
    // The place is drawn at random and may hold no block. The wait is then not renewed, and the
    // next update tries another place.
    if (block == nullptr || block->mType == BLOCK_TYPE_BLOCKED)
    {
        return;
    }
    gParticles.Spawn(SHINE_EFFECT, block->mX + 36.0f, block->mY + 8.0f);
    mIdleShine = znMath::RandFloat(0.1f, 1.0f);
    if (block->IsSpecial())
    {
        block->SetSparkle(true);
    }
}

// The move on a scratch copy: the selected block lands on the target, its
// line behind it moves down one step, and the copy is searched for matches
// by bare values (empty and blocked cells alike with each other).
bool MngBlocks::SimulateMove(int row, int col, int dir, bool* createsMatch) const
{
    // The return value tells of a match anywhere on the copy, even one of empty cells;
    // createsMatch tells whether the moved block is part of one. Without createsMatch only the
    // first is answered.
    if (createsMatch != nullptr)
    {
        *createsMatch = false;
    }
    Scratch scratch;
    BuildScratch(scratch);
    const int targetRow = row - 1;
    const int targetCol = dir == Block::DOWN_RIGHT ? col + 1 : col - 1;
    // IsCell is asked before each index is used. Empty cells are marked blocked too, so both ends
    // of the move must hold a block that can be moved.
    if (!BoardLattice::IsCell(row, col) || scratch.blocked[CellIndex(row, col)] ||
        !BoardLattice::IsCell(targetRow, targetCol) || scratch.blocked[CellIndex(targetRow, targetCol)])
    {
        return false;
    }
    // The line behind the block runs up and away from the move, so the column step is the opposite
    // of dir.
    const int step = dir == Block::DOWN_RIGHT ? -1 : 1;
    for (int r = targetRow, c = targetCol; r < BoardLattice::VISIBLE_ROWS && c >= 0 && c < BoardLattice::COLS;
         r++, c += step)
    {
        // Goes from the target upwards, so each cell is read before it is overwritten. For row 4,
        // column 4 moving down right, (3, 5) takes (4, 4), (4, 4) takes (5, 3), and so on; the top
        // of the line takes an empty value.
        scratch.values[CellIndex(r, c)] = scratch.At(r + 1, c + step);
    }
    bool anyMatch = false;
    for (int r = 0; r < BoardLattice::VISIBLE_ROWS; r++)
    {
        for (int c = BoardLattice::FirstCol(r); c < BoardLattice::COLS; c += 2)
        {
            const int value = scratch.values[CellIndex(r, c)];
            // The target may be the middle of the match, as here, or one of the like neighbours
            // found below.
            bool involvesTarget = r == targetRow && c == targetCol;
            int alike = 0;
            for (const BoardLattice::Offset& offset : BoardLattice::NEIGHBOURS)
            {
                const int nr = r + offset.row;
                const int nc = c + offset.col;
                if (!BoardLattice::IsCell(nr, nc) || !ScratchAlike(value, scratch.values[CellIndex(nr, nc)]))
                {
                    continue;
                }
                alike++;
                involvesTarget = involvesTarget || (nr == targetRow && nc == targetCol);
            }
            if (alike < 2)
            {
                continue;
            }
            anyMatch = true;
            // A match elsewhere does not end the search when the caller wants to know about the
            // target.
            if (createsMatch != nullptr && involvesTarget)
            {
                *createsMatch = true;
                return true;
            }
        }
    }
    return anyMatch;
}

// Fills in every place of the grid. Places that are not cells get SCRATCH_NONE and are never
// compared, as the search checks IsCell.
void MngBlocks::BuildScratch(Scratch& scratch) const
{
    for (int row = 0; row < BoardLattice::ROWS; row++)
    {
        for (int col = 0; col < BoardLattice::COLS; col++)
        {
            const int index = CellIndex(row, col);
            scratch.values[index] = SCRATCH_NONE;
            scratch.blocked[index] = false;
            if (!BoardLattice::IsCell(row, col))
            {
                continue;
            }
            // The spawn row is taken as empty, so a hint does not depend on a block the player
            // cannot see.
            const Block* const block = row < BoardLattice::SPAWN_ROW ? AnyBlockAt(row, col) : nullptr;
            scratch.values[index] = block == nullptr                      ? SCRATCH_EMPTY
                                    : block->mType == BLOCK_TYPE_WILDCARD ? SCRATCH_WILDCARD
                                                                          : block->mKind;
            // Fixed blocks cannot be moved or have a block moved onto them, but they keep their
            // kind and still count in a match.
            scratch.blocked[index] =
                row < BoardLattice::SPAWN_ROW &&
                (block == nullptr || block->mType == BLOCK_TYPE_FIXED || block->mType == BLOCK_TYPE_BLOCKED);
        }
    }
}

// Tries both directions for every visible cell and keeps the moves whose own block ends up in a
// match. The array must hold MAX_HINTS moves.
int MngBlocks::CollectMoves(Move* moves) const
{
    int count = 0;
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            // Relies on DOWN_LEFT and DOWN_RIGHT being neighbouring values in that order.
            for (int dir = Block::DOWN_LEFT; dir <= Block::DOWN_RIGHT; dir++)
            {
                bool createsMatch = false;
                if (SimulateMove(row, col, dir, &createsMatch) && createsMatch)
                {
                    moves[count++] = Move{row, col, dir};
                    // Cells are tried from row 0 up, so when the list fills, moves higher on the
                    // board are the ones left out.
                    if (count == MAX_HINTS)
                    {
                        return count;
                    }
                }
            }
        }
    }
    return count;
}

bool MngBlocks::FindHints()
{
    Move moves[MAX_HINTS];
    const int count = CollectMoves(moves);
    // When there is no move only this flag changes; the old hint's row, column and direction stay.
    mHasHint = count > 0 ? 1 : 0;
    if (count == 0)
    {
        return false;
    }
    // One of the collected moves at random, so the hint is not always the lowest one.
    const Move& hint = moves[znMath::RandInt(0, count - 1)];
    mHintRow = hint.row;
    mHintCol = hint.col;
    mHintDir = hint.dir;
    return true;
}

// Any pointer may be null. The others are written even when there is no hint, with whatever the
// last one left, so the result must be checked before they are used.
bool MngBlocks::GetHint(int* row, int* col, int* dir) const
{
    if (row != nullptr)
    {
        *row = mHintRow;
    }
    if (col != nullptr)
    {
        *col = mHintCol;
    }
    if (dir != nullptr)
    {
        *dir = mHintDir;
    }
    return mHasHint != 0;
}
