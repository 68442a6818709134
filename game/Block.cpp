/*
 * Runs one block through appearing, resting, sliding and exploding, and keeps the board's cells in
 * step with it. Update advances the state first and the animations after it. A resting block tests
 * the two cells below it and settles or starts a slide; a finished slide makes the same test
 * again. Blocks see each other through the resting, arriving and leaving pointers of the cells,
 * which StartSlide, Settle and RemoveFromCell must keep matched. Explode leaves the cell first,
 * then spreads, then sends particles to a target. Reset has to come first, since the motion and
 * drawing code goes through mBoard.
 */
#include "game/Block.h"

#include <cmath>
#include <numbers>

#include "engine/math/znMath.h"
#include "engine/particles/znParticleMover.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResourceId.h"
#include "game/CollectTarget.h"
#include "game/MngBlocks.h"

namespace
{

constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;
constexpr int SIZE = BoardLattice::CELL_SIZE;
constexpr int HALF = SIZE / 2;
constexpr znResourceId SHINE_EFFECT = znMakeId('S', 'H', 'I', 'N');
constexpr znResourceId FLASH_EFFECT = znMakeId('F', 'L', 'S', 'H');
constexpr znResourceId COLLECT_EFFECT = znMakeId('B', 'D', 'R', 'Q');
constexpr float COLLECT_SECONDS_PER_PIXEL = 0.002f;
constexpr znPoint SCORE_BONUS_TARGET = {130.0f, 150.0f};

// Collect effect colours by kind; kinds past 7 (a blocked cell's) take 7.
constexpr uint32_t START_COLOURS[8] = {0xFF96C800, 0xFF4F7CC0, 0xFFC88020, 0xFF8C8CC8,
                                       0xFFC840C8, 0xFF96C8C8, 0xFFB4B4B4, 0xFFC8C8C8};
constexpr uint32_t END_COLOURS[8] = {0xFFC8FFC8, 0xFF96DCFF, 0xFFFFDCC8, 0xFFC8C8FF,
                                     0xFFFFC8FF, 0xFFC8FFFF, 0xFFE6E6E6, 0xFFFFFFFF};

// Overlay cells in 'BRIK' of the special types 8-14.
struct SpriteCell
{
    int x;
    int y;
};
constexpr SpriteCell OVERLAYS[7] = {{144, 216}, {0, 288},   {72, 288}, {216, 288},
                                    {144, 288}, {216, 216}, {72, 216}};

constexpr int SPARKLE_X = 296;
constexpr int SPARKLE_Y = 368;
constexpr SpriteCell HINT_FRAME = {288, 0};
constexpr int HINT_FRAME_SIZE = 88;
constexpr SpriteCell GLOW_FRAME = {288, 89};
constexpr int GLOW_FRAME_SIZE = 68;
constexpr SpriteCell LEFT_ARROW = {403, 0};
constexpr SpriteCell RIGHT_ARROW = {376, 0};
constexpr int ARROW_SIZE = 27;

int ColourIndex(int kind)
{
    return kind >= 0 && kind <= 7 ? kind : 7;
}

} // namespace

// Block() zeroes the fields, so mInUse is 0 and mState is none of the BlockState values until they
// are set.
void Block::Reset(MngBlocks* board)
{
    *this = Block();
    mRow = NO_CELL;
    mCol = NO_CELL;
    mAlpha = 1.0f;
    mHintDirection = -1;
    mBoard = board;
}

// Kind pictures lie two to a row: kind 5 is at x 72, y 144.
void Block::SetKind(int kind)
{
    mKind = kind;
    mKindSpriteX = (kind % 2) * SIZE;
    mKindSpriteY = (kind / 2) * SIZE;
}

void Block::SetType(int type)
{
    mType = type;
    mTypeSpriteX = (type % 4) * SIZE;
    mTypeSpriteY = (type / 4) * SIZE + 128;
}

// An ordinary block's type equals its kind, 0 to 6; IsSpecial and StartCollect tell it from a
// special one by that range.
void Block::RandomKind()
{
    SetKind(znMath::RandInt(0, KIND_COUNT - 1));
    SetType(mKind);
}

// Types other than blocked keep the block's kind, so a special block still matches its colour. A
// blocked one takes the kind Alike refuses, and full alpha in case a fade or blink had lowered it.
void Block::MakeSpecial(int type)
{
    SetType(type);
    if (type == BLOCK_TYPE_BLOCKED)
    {
        SetKind(KIND_BLOCKED);
        mAlpha = 1.0f;
        return;
    }
    SetSparkle(true);
}

void Block::SetCell(int row, int col)
{
    mRow = row;
    mCol = col;
}

// Snaps the block to its cell and registers it there; mRow and mCol must name a real cell. A block
// already resting is left alone, so one that came to rest through StepAppear is not registered by
// this call.
void Block::Settle()
{
    if (mState == BLOCK_RESTING)
    {
        return;
    }
    mY = mBoard->mLattice.RowY(mRow);
    mX = BoardLattice::CellX(mCol);
    BlockCell* const cell = mBoard->CellAt(mRow, mCol);
    cell->resting = this;
    if (mState == BLOCK_SLIDING)
    {
        // Each pointer is cleared only while it still names this block, so another block's claim
        // on the same cell survives.
        BlockCell* const from = mBoard->CellAt(mFromRow, mFromCol);
        if (from != nullptr && from->leaving == this)
        {
            from->leaving = nullptr;
        }
        if (cell->arriving == this)
        {
            cell->arriving = nullptr;
        }
    }
    SetState(BLOCK_RESTING);
}

// Leaving rest marks the board unsettled; coming to rest does not mark it settled again.
void Block::SetState(int state)
{
    mState = state;
    if (state != BLOCK_RESTING)
    {
        mBoard->ClearSettled();
    }
}

void Block::Update(float dt)
{
    UpdateState(dt);
    // Follows the state step, so a blink's alpha replaces the one StepAppear has just set.
    UpdateBlink(dt);
    UpdateSparkle(dt);
    UpdateHint(dt);
    UpdateGlow(dt);
}

void Block::UpdateState(float dt)
{
    switch (mState)
    {
    case BLOCK_APPEARING:
        StepAppear(dt);
        break;
    case BLOCK_RESTING:
        // RemoveFromCell sets this on one of two blocks above a gap. The other gets to claim the
        // cell first, and this one then finds it taken.
        if (mWaitOneFrame != 0)
        {
            mWaitOneFrame = 0;
            break;
        }
        TryFall();
        break;
    case BLOCK_SLIDING:
        StepSlide(dt);
        break;
    default:
        break;
    }
}

// Outside the board counts as occupied. A leaving block blocks the side it
// does not slide towards, so a line follows its leader and never cuts across.
bool Block::LowerSideOccupied(int col, int dir) const
{
    const BlockCell* const cell = mBoard->CellAt(mRow - 1, col);
    if (cell == nullptr)
    {
        return true;
    }
    if (cell->resting != nullptr || cell->arriving != nullptr)
    {
        return true;
    }
    return cell->leaving != nullptr && cell->leaving->mSlideDir == dir;
}

void Block::TryFall()
{
    // Neither type slides or settles here, so both hang in place even with empty cells below.
    if (mType == BLOCK_TYPE_FIXED || mType == BLOCK_TYPE_BLOCKED)
    {
        return;
    }
    // For a block at row 5, column 5 the lower-left cell is (4, 4). A block leaving it for (3, 5)
    // still blocks that side; one leaving it for (3, 3) does not and can be followed.
    const bool left = LowerSideOccupied(mCol - 1, DOWN_RIGHT);
    const bool right = LowerSideOccupied(mCol + 1, DOWN_LEFT);
    if (left && right)
    {
        Settle();
    }
    else if (left)
    {
        StartSlide(DOWN_RIGHT);
    }
    else if (right)
    {
        StartSlide(DOWN_LEFT);
    }
    else
    {
        StartSlide(znMath::RandInt(DOWN_LEFT, DOWN_RIGHT));
    }
}

// Changes the cell at once and lets the position catch up: going right from (5, 5), mRow and mCol
// become (4, 6) while StepSlide is still moving the picture. The target cell is used without a
// null test, so the direction must be one that TryFall found open.
void Block::StartSlide(int dir)
{
    mSlideDir = dir;
    // A slide that runs on into the next still marks the cell it first left. That mark must go
    // before mFromRow and mFromCol are overwritten, or the cell would stay blocked.
    if (mState == BLOCK_SLIDING)
    {
        BlockCell* const previous = mBoard->CellAt(mFromRow, mFromCol);
        if (previous != nullptr && previous->leaving == this)
        {
            previous->leaving = nullptr;
        }
    }
    SetState(BLOCK_SLIDING);
    if (mRow == 0)
    {
        return;
    }
    BlockCell* const from = mBoard->CellAt(mRow, mCol);
    from->leaving = this;
    // The block may start from rest or from a slide just finished, so either pointer can be
    // holding it.
    if (from->resting == this)
    {
        from->resting = nullptr;
    }
    if (from->arriving == this)
    {
        from->arriving = nullptr;
    }
    mFromRow = mRow;
    mFromCol = mCol;
    mRow = mRow - 1;
    mCol = dir == DOWN_RIGHT ? mCol + 1 : mCol - 1;
    mBoard->CellAt(mRow, mCol)->arriving = this;
    mY = mBoard->mLattice.RowY(mFromRow);
}

void Block::StepSlide(float dt)
{
    // Equal steps in x and y follow the diagonal, as cells lie 36 pixels apart both ways; at 150
    // pixels a second one slide takes 0.24 seconds.
    const float d = dt * SLIDE_SPEED;
    mY += d;
    mX += mFromCol < mCol ? d : -d;
    const float rowY = mBoard->mLattice.RowY(mRow);
    // Height alone decides the arrival, and any overshoot is dropped. TryFall runs in the same
    // frame, so a longer fall goes on without a pause.
    if (mY >= rowY)
    {
        mY = rowY;
        mX = BoardLattice::CellX(mCol);
        TryFall();
    }
}

void Block::StepAppear(float dt)
{
    // A negative start value is a delay: from -0.5 the block waits half a second with its alpha
    // untouched, then fades in over one second.
    mAppearTime += dt;
    if (mAppearTime <= 0.0f)
    {
        return;
    }
    if (mAppearTime < 1.0f)
    {
        mAlpha = mAppearTime;
        return;
    }
    mAlpha = 1.0f;
    gParticles.Spawn(SHINE_EFFECT, mX + HALF, mY + 8.0f);
    SetState(BLOCK_RESTING);
}

// The block must leave its cell before ExplodeNeighbours, whose walk covers that cell too and
// could otherwise explode it again without end. The slot counts as free from the first step while
// StartCollect still reads it, so nothing called in between may reuse it.
void Block::Explode(int dir)
{
    if (mType == BLOCK_TYPE_BLOCKED)
    {
        return;
    }
    mInUse = 0;
    RemoveFromCell(dir);
    SetState(BLOCK_EXPLODING);
    ExplodeNeighbours();
    StartCollect();
}

void Block::ExplodeNeighbours()
{
    if (mType == BLOCK_TYPE_AREA_BLAST)
    {
        gParticles.Spawn(FLASH_EFFECT, 0.0f, 0.0f);
        // Of these nine positions, the centre and the four diagonals have the parity of a cell.
        for (int row = mRow - 1; row <= mRow + 1; row++)
        {
            for (int col = mCol - 1; col <= mCol + 1; col++)
            {
                Block* const block = mBoard->BlockAt(row, col);
                if (block != nullptr)
                {
                    block->Explode(DOWN_RIGHT);
                }
            }
        }
    }
    else if (mType == BLOCK_TYPE_KIND_CLEAR)
    {
        gParticles.Spawn(FLASH_EFFECT, 0.0f, 0.0f);
        // Explosions nest: a special block of the same kind met here sets off its own blast before
        // the walk goes on, and each cell is looked up afresh, so blocks already gone are not met
        // again.
        for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
        {
            for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
            {
                Block* const block = mBoard->AnyBlockAt(row, col);
                if (block != nullptr && block->mKind == mKind)
                {
                    block->Explode(DOWN_RIGHT);
                }
            }
        }
    }
}

// Removes the block without spreading or particles, and without Explode's test, so a blocked one
// goes too.
void Block::Vanish(int dir)
{
    mInUse = 0;
    RemoveFromCell(dir);
    SetState(BLOCK_EXPLODING);
}

void Block::RemoveFromCell(int dir)
{
    BlockCell* const cell = mBoard->CellAt(mRow, mCol);
    if (cell == nullptr)
    {
        return;
    }
    // A sliding block is known to two cells and both must let go; a stale leaving pointer would
    // keep blocking the blocks above.
    if (cell->arriving == this)
    {
        cell->arriving = nullptr;
        BlockCell* const from = mBoard->CellAt(mFromRow, mFromCol);
        if (from != nullptr && from->leaving == this)
        {
            from->leaving = nullptr;
        }
    }
    else if (cell->resting == this)
    {
        cell->resting = nullptr;
    }
    // Two upper neighbours would compete for the gap, so one is held back. With DOWN_RIGHT the
    // upper-right one waits and the upper-left one can slide in.
    Block* const upperLeft = mBoard->BlockAt(mRow + 1, mCol - 1);
    Block* const upperRight = mBoard->BlockAt(mRow + 1, mCol + 1);
    if (upperLeft != nullptr && upperRight != nullptr)
    {
        (dir == DOWN_RIGHT ? upperRight : upperLeft)->mWaitOneFrame = 1;
    }
}

// Picks a destination and a listener by type: ordinary blocks go to their requirement's icon, the
// two bonuses to their own targets. Other types, or a missing target for the first two cases,
// leave the end at the start, with no listener.
void Block::StartCollect()
{
    const znPoint from = {mX + HALF, mY + HALF};
    znPoint to = from;
    znParticleListener* listener = nullptr;
    const BoardLinks& links = mBoard->GetLinks();
    if (mType >= 0 && mType < KIND_COUNT && links.requirements != nullptr)
    {
        const znPoint icon = links.requirements->GetCollectPoint(mKind);
        to = {icon.x + HALF, icon.y + HALF};
        listener = links.requirements;
    }
    else if (mType == BLOCK_TYPE_TIME_BONUS)
    {
        // Set before the target is asked, so the clock's collect point, its event and the effect's
        // colours all use kind 7 and not the block's former kind.
        SetKind(KIND_SPENT);
        if (links.clockTarget != nullptr)
        {
            const znPoint clock = links.clockTarget->GetCollectPoint(mKind);
            to = {clock.x + HALF, clock.y + HALF};
            listener = links.clockTarget;
        }
    }
    else if (mType == BLOCK_TYPE_SCORE_BONUS)
    {
        SetKind(KIND_SPENT);
        to = SCORE_BONUS_TARGET;
        listener = links.scoreTarget;
    }
    znParticleMover mover;
    mover.mStart = from;
    mover.mEnd = to;
    // Flight time grows with distance: 300 pixels across and 400 down make 500, which takes 1
    // second.
    mover.mDuration = std::hypot(to.x - from.x, to.y - from.y) * COLLECT_SECONDS_PER_PIXEL;
    znParticlesFX* const effect = gParticles.SpawnWithMover(COLLECT_EFFECT, mover);
    const int colour = ColourIndex(mKind);
    // Only a running continuous effect tells its listener when it stops;
    // otherwise the arrival is delivered now rather than lost.
    if (effect == nullptr || !effect->IsInUse() || effect->mRate == 0.0f)
    {
        if (listener != nullptr)
        {
            listener->OnEffectEvent(mKind);
        }
        // An effect running at rate 0 has had its arrival delivered above, but still goes on to
        // get its colours.
        if (effect == nullptr || !effect->IsInUse())
        {
            return;
        }
    }
    else if (listener != nullptr)
    {
        effect->SetListener(listener, mKind);
    }
    effect->SetColors(START_COLOURS[colour], END_COLOURS[colour]);
}

void Block::UpdateBlink(float dt)
{
    if (mBlinking == 0 && mBlinkPhase == 0.0f)
    {
        return;
    }
    const float next = mBlinkPhase + dt;
    // A blink switched off runs on until its phase passes 0.5, where the cosine peaks, so it ends
    // at full alpha without a jump.
    if (mBlinking == 0 && mBlinkPhase <= 0.5f && next > 0.5f)
    {
        mAlpha = 1.0f;
        mBlinkPhase = 0.0f;
        return;
    }
    mBlinkPhase = next > 1.0f ? next - 1.0f : next;
    mAlpha = std::cos(znMath::Remap(mBlinkPhase, 0.0f, 1.0f, -HALF_PI, HALF_PI));
}

void Block::UpdateSparkle(float dt)
{
    if (mSparkling == 0)
    {
        return;
    }
    mSparkleTime += dt;
    const float t = mSparkleTime;
    // Each 0.7 seconds hold 24 steps, six frames at each of four quarter turns: at 0.35 the step
    // is 12, which is frame 0 turned by half a circle.
    const int step = static_cast<int>(znMath::Remap(std::fmod(t, 0.7f), 0.0f, 0.7f, 0.0f, 24.0f));
    mSparkleFrame = step % 6;
    mSparkleAngle = static_cast<float>(step / 6) * HALF_PI;
    if (t <= 0.2f)
    {
        mSparkleAlpha = znMath::Remap(t, 0.0f, 0.2f, 0.0f, 1.0f);
    }
    else if (t <= 1.3f)
    {
        mSparkleAlpha = 1.0f;
    }
    else if (t <= 1.5f)
    {
        mSparkleAlpha = znMath::Remap(t, 1.3f, 1.5f, 1.0f, 0.0f);
    }
    else
    {
        mSparkling = 0;
        mSparkleAlpha = 0.0f;
    }
}

void Block::UpdateHint(float dt)
{
    if (mHinted == 0)
    {
        return;
    }
    mHintTime += dt;
    const float t = mHintTime;
    // On the play page a hint also ends as soon as the board is unsettled, since its move may no
    // longer exist.
    if (t > 5.0f || (mBoard->IsOnPlayPage() && !mBoard->IsSettled()))
    {
        SetHint(false, -1);
        return;
    }
    mHintPulse = znMath::CosRemap(15.0f * t, 0.6f, 1.0f);
    // The first and last tenth of a second fade the pulse: at 0.05 it is halved.
    if (t < 0.1f)
    {
        mHintPulse *= znMath::Remap(t, 0.0f, 0.1f, 0.0f, 1.0f);
    }
    else if (t > 4.9f)
    {
        mHintPulse *= znMath::Remap(t - 4.9f, 0.0f, 0.1f, 1.0f, 0.0f);
    }
}

void Block::UpdateGlow(float dt)
{
    const bool hovered = mBoard->GetHovered() == this && !mBoard->IsPaused();
    const bool grows = mBoard->IsSettled() && (hovered || mBoard->GetSelected() == this);
    mHoverGlow += grows ? dt : -dt;
    mHoverGlow = std::fmin(std::fmax(mHoverGlow, 0.0f), MAX_GLOW);
}

void Block::SetBlink(bool on)
{
    mBlinking = on ? 1 : 0;
    if (on)
    {
        // Phase 0.5 is full alpha, so the blink starts from the block's normal look.
        mBlinkPhase = 0.5f;
    }
}

void Block::SetSparkle(bool on)
{
    mSparkling = on ? 1 : 0;
    if (on)
    {
        mSparkleTime = 0.0f;
    }
}

void Block::SetHint(bool on, int direction)
{
    mHinted = on ? 1 : 0;
    if (on)
    {
        mHintTime = 0.0f;
        mHintDirection = direction;
        return;
    }
    mHintDirection = -1;
    // DrawOverlay raises these while hinted and does not lower them, so without this the arrow
    // would stay after the hint.
    mHintArrowLeft = 0.0f;
    mHintArrowRight = 0.0f;
}

void Block::SetMoveArrows(float left, float right)
{
    mMoveArrowLeft = left;
    mMoveArrowRight = right;
}

bool Block::Alike(const Block& a, const Block& b)
{
    // Tested first, so that a wildcard does not match a blocked cell, nor two blocked cells each
    // other through their equal kinds.
    if (a.mKind == KIND_BLOCKED || b.mKind == KIND_BLOCKED)
    {
        return false;
    }
    return a.mKind == b.mKind || a.mType == BLOCK_TYPE_WILDCARD || b.mType == BLOCK_TYPE_WILDCARD;
}

void Block::Draw(znLayer& layer)
{
    znImage* const image = mBoard->mImage;
    const int x = static_cast<int>(mX);
    const int y = static_cast<int>(mY);
    // A wildcard or blocked cell shows its overlay alone; other special types draw it over their
    // kind.
    if (mType != BLOCK_TYPE_WILDCARD && mType != BLOCK_TYPE_BLOCKED)
    {
        if (mSmall != 0)
        {
            layer.PushScaled(image, mKindSpriteX, mKindSpriteY, SIZE, SIZE, x + HALF, y + HALF, mAlpha,
                             0xFFFFFFFF, 0.75f, 0.75f);
        }
        else
        {
            layer.Push(image, mKindSpriteX, mKindSpriteY, SIZE, SIZE, x, y, mAlpha, 0xFFFFFFFF);
        }
    }
    if (mType > 6 && mType <= BLOCK_TYPE_BLOCKED)
    {
        const SpriteCell& overlay = OVERLAYS[mType - BLOCK_TYPE_AREA_BLAST];
        layer.Push(image, overlay.x, overlay.y, SIZE, SIZE, x, y, mAlpha, 0xFFFFFFFF);
    }
    if (mSparkling != 0)
    {
        layer.PushRotated(image, SPARKLE_X + (mSparkleFrame % 3) * SIZE,
                          SPARKLE_Y + (mSparkleFrame / 3) * SIZE, SIZE, SIZE, x + HALF, y + HALF,
                          mSparkleAlpha * mAlpha, 0xFFFFFFFF, 1.0f, mSparkleAngle);
    }
}

void Block::DrawOverlay(znLayer& layer)
{
    znImage* const image = mBoard->mImage;
    const int x = static_cast<int>(mX);
    const int y = static_cast<int>(mY);
    if (mHinted != 0)
    {
        // The 88-pixel frame is centred on the 72-pixel block by 8 on each side; the 68-pixel glow
        // below is inset by 2.
        layer.Push(image, HINT_FRAME.x, HINT_FRAME.y, HINT_FRAME_SIZE, HINT_FRAME_SIZE, x - 8, y - 8,
                   mAlpha * mHintPulse, 0xFFFFFFFF);
        if (mHintDirection == DOWN_LEFT)
        {
            mHintArrowLeft = mHintPulse;
        }
        else if (mHintDirection == DOWN_RIGHT)
        {
            mHintArrowRight = mHintPulse;
        }
    }
    if (mHoverGlow > 0.0f)
    {
        layer.Push(image, GLOW_FRAME.x, GLOW_FRAME.y, GLOW_FRAME_SIZE, GLOW_FRAME_SIZE, x + 2, y + 2,
                   znMath::Remap(mHoverGlow, 0.0f, MAX_GLOW, 0.0f, 1.0f) * mAlpha, 0xFFFFFFFF);
    }
    // Hint and move arrows share one place, so the stronger is drawn once and not both on top of
    // each other.
    const float left = std::fmax(mHintArrowLeft, mMoveArrowLeft);
    const float right = std::fmax(mHintArrowRight, mMoveArrowRight);
    if (left > 0.0f)
    {
        layer.Push(image, LEFT_ARROW.x, LEFT_ARROW.y, ARROW_SIZE, ARROW_SIZE, x + 9, y + HALF, left * mAlpha,
                   0xFFFFFFFF);
    }
    if (right > 0.0f)
    {
        layer.Push(image, RIGHT_ARROW.x, RIGHT_ARROW.y, ARROW_SIZE, ARROW_SIZE, x + HALF, y + HALF,
                   right * mAlpha, 0xFFFFFFFF);
    }
}
