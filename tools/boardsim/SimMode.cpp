/*
 * Plays one level by itself, feeding the board's own hints back as mouse clicks. Each Refresh
 * delivers a pending click, steps the board, asks the judge for an outcome and, if play goes on,
 * may plan the next move. A move takes two presses: PlanHint presses the hinted block, then
 * TakeClick handles that press and presses the target, which a later TakeClick handles. The
 * board's callbacks count moves and groups meanwhile, and Finish copies everything into the record
 * before marking the mode done.
 */
#include "tools/boardsim/SimMode.h"

#include "engine/dev/znDev.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "game/ProfileStore.h"
#include "platform/win32/internal/KeyboardState.h"

namespace
{

const znResourceId kInterfaceImage = znMakeId('G', 'A', 'M', 'E');
// The play screen's backdrop, under every layer the game draws.
const int kBackdropDepth = 200;
// The same size as the picture BoardSim paints, so the backdrop fills it.
const int kScreenWidth = 800;
const int kScreenHeight = 600;
const int kHalfCell = BoardLattice::CELL_SIZE / 2;

} // namespace

SimMode::SimMode(const Run& run, ProfileStore& store) : mRun(run), mLevel(*run.level), mStore(store)
{
    mManagers.PushActive();
    gDev.SetMouseSource(&mMouse);
}

SimMode::~SimMode()
{
    // The device would otherwise keep a pointer to mMouse, which dies with this mode.
    gDev.SetMouseSource(nullptr);
}

bool SimMode::Init()
{
    znGameMode::Init();
    mBackdrop.Create("SimMode", 1, kBackdropDepth);
    // Seeded before StartLevel, so random draws made while the board is filled already follow the
    // run's seed.
    znMath::Seed(mRun.seed);
    StartLevel();
    return true;
}

bool SimMode::Term()
{
    gParticles.DetachListeners();
    gParticles.KillAll();
    mBackdrop.Destroy();
    Platform::SetKeyDown(VK_LBUTTON, false);
    return true;
}

// As the play screen starts a level, without its tips.
void SimMode::StartLevel()
{
    mRecord = RunRecord();
    mRecord.city = mRun.city;
    mRecord.level = mRun.levelInCity;
    mRecord.seed = mRun.seed;
    mRecord.levelTime = mLevel.mTime;
    // Cleared so that the counts Finish copies belong to this run alone.
    mStore.GetCurrentProfile().GetStatistics().Clear();
    mJudge.Reset();
    mBoard.ClearPool();
    mBoard.Fill(BoardLattice::ROWS);
    // Applied after Fill, since it works on the board that Fill has laid out.
    mBoard.ApplyBlockedCells(mLevel.mBoard);
    mSelected = nullptr;
    mTimer.SetLevelTime(mLevel.mTime);
    // Given the address of this mode's own copy of the level, which lasts as long as the managers
    // do.
    mReqs.SetRequirements(&mLevel);
    mScore.Reset();
}

bool SimMode::Refresh(float dt)
{
    // Once done, nothing steps any more, so the finished record cannot change.
    if (IsDone())
    {
        return true;
    }
    if (!mStarted)
    {
        mBoard.StartAppearing();
        mStarted = true;
    }
    TakeClick();
    mBoard.Step(dt);
    mFrames++;
    // Null pointers ask GetHint only whether a move exists; PlanHint asks again for its place.
    const RunJudge::Board board = {mBoard.IsSettled(), mBoard.GetHint(nullptr, nullptr, nullptr),
                                   mReqs.AllDone(), mTimer.GetTimeLeft()};
    const RunOutcome outcome = mJudge.Judge(board, mFrames);
    if (outcome != RUN_PLAYING)
    {
        Finish(outcome);
        return true;
    }
    PlanHint();
    return true;
}

bool SimMode::Draw()
{
    // Pushed on every Draw because BoardSim empties the layers between frames.
    mBackdrop.Push(GetInterfaceImage(), 0, 0, kScreenWidth, kScreenHeight, 0, 0, 1.0f, 0xFFFFFFFF);
    return true;
}

// A press the driver made is seen by the input module this frame; the
// hovered block is where the driver put the mouse.
void SimMode::TakeClick()
{
    if (!gDev.GetKey(VK_LBUTTON).justPressed)
    {
        return;
    }
    mInput.Click(mBoard.GetHovered());
    if (mClickStage == CLICK_BLOCK)
    {
        // The second press waits until the first has been handled, because the two must arrive as
        // separate clicks.
        Press(mTargetX, mTargetY);
        mClickStage = CLICK_TARGET;
        return;
    }
    mClickStage = CLICKS_NONE;
    // The delay before the next move counts afresh from the second click.
    mWaitFrames = 0;
}

void SimMode::PlanHint()
{
    if (mClickStage != CLICKS_NONE || !IsWaitOver())
    {
        return;
    }
    int row = 0;
    int col = 0;
    int dir = 0;
    if (!mBoard.GetHint(&row, &col, &dir))
    {
        return;
    }
    const Block* const from = mBoard.BlockAt(row, col);
    // The hint's partner lies diagonally in row - 1: from row 5, column 3, DOWN_RIGHT gives row 4,
    // column 4, and the other direction gives row 4, column 2.
    const Block* const to = mBoard.BlockAt(row - 1, dir == Block::DOWN_RIGHT ? col + 1 : col - 1);
    if (from == nullptr || to == nullptr)
    {
        return;
    }
    // Block positions are corners, so half a cell is added to aim at the middle.
    mTargetX = static_cast<int>(to->mX) + kHalfCell;
    mTargetY = static_cast<int>(to->mY) + kHalfCell;
    Press(static_cast<int>(from->mX) + kHalfCell, static_cast<int>(from->mY) + kHalfCell);
    mClickStage = CLICK_BLOCK;
}

// The board still reads as settled in the update that made a move: its
// blocks start to slide in the next one.
bool SimMode::IsWaitOver()
{
    if (!mBoard.IsSettled() || mBoard.IsAppearing() || mMoveFrame == mFrames)
    {
        mWaitFrames = 0;
        return false;
    }
    // With delayFrames 2, two settled updates return false and the third returns true. The count
    // then stays full, so a missing hint is simply tried again at the next update.
    if (mWaitFrames < mRun.delayFrames)
    {
        mWaitFrames++;
        return false;
    }
    return true;
}

// Pressed and released at once: the input module reads one press.
void SimMode::Press(int x, int y)
{
    mMouse.MoveTo(x, y);
    Platform::SetKeyDown(VK_LBUTTON, true);
    Platform::SetKeyDown(VK_LBUTTON, false);
}

void SimMode::OnMoveMade()
{
    // The earlier move is settled first, while mGroupSinceMove still speaks of it.
    CloseMove();
    mRecord.moves++;
    mMoveOpen = true;
    mGroupSinceMove = false;
    mMoveFrame = mFrames;
}

void SimMode::OnGroups(int count, const MatchGroup* groups)
{
    (void)groups;
    // A later report of zero groups does not undo an earlier one for the same move.
    mGroupSinceMove = mGroupSinceMove || count > 0;
}

void SimMode::CloseMove()
{
    if (mMoveOpen && !mGroupSinceMove)
    {
        mRecord.movesWithoutGroup++;
    }
    // Closing twice counts a move once, and closing before the first move does nothing.
    mMoveOpen = false;
}

void SimMode::Finish(RunOutcome outcome)
{
    // The last move has no successor to close it, so it is settled here.
    CloseMove();
    mRecord.outcome = outcome;
    mRecord.frames = mFrames;
    mRecord.score = mScore.mScore;
    mRecord.clockLeft = mTimer.GetTimeLeft();
    mRecord.requirementsLeft = 0;
    for (int kind = 0; kind < MngReqs::KINDS; kind++)
    {
        mRecord.requirementsLeft += mReqs.GetCounter(kind);
    }
    const ProfileStatistics statistics = mStore.GetCurrentProfile().GetStatistics();
    for (int i = 0; i < RunRecord::STATISTICS; i++)
    {
        mRecord.statistics[i] = statistics.Get(RunRecord::FIRST_STATISTIC + i);
    }
    // Set last, since BoardSim reads the record as soon as the mode is done.
    SetDone();
}

bool SimMode::GetOption(Option option)
{
    // No audio: the sounds stay off; the rest as the store has them.
    switch (option)
    {
    case OPTION_HINTS:
        return mStore.IsOptionOn(ProfileStore::HINTS);
    case OPTION_FULL_SCREEN:
        return mStore.IsOptionOn(ProfileStore::FULL_SCREEN);
    default:
        return false;
    }
}

znImage* SimMode::GetInterfaceImage()
{
    return gResource.GetImage(kInterfaceImage);
}
