/*
 * Keeps one countdown per block kind and draws it beside that kind's icon. SetRequirements loads
 * the counters from the level, OnBlockArrived lowers them as collect effects land, and AllDone
 * reports when all have reached 0. The icons are Block objects owned here, outside the board's
 * pool, but tied to the board through Reset. GetIconPos serves the icons, the counters and the
 * collect effects alike, so a change of layout there moves all three targets together.
 */
#include "game/MngReqs.h"

#include <algorithm>

#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResourceId.h"
#include "engine/sys/znSys.h"
#include "game/LevelDef.h"
#include "game/MngBlocks.h"
#include "game/PanelFonts.h"
#include "game/PlayScreen.h"

namespace
{

constexpr int LAYER_DEPTH = 30;
constexpr znResourceId DONE_EFFECT = znMakeId('R', 'Q', 'D', 'N');
constexpr int HALF = BoardLattice::CELL_SIZE / 2;

// Icons stand in two columns, odd kinds half a row lower.
constexpr float EVEN_X = 50.0f;
constexpr float ODD_X = 140.0f;
constexpr float ROW_HEIGHT = 54.0f;
constexpr float TOP_Y = 270.0f;
// The help page shows them beside its text.
constexpr float HELP_SHIFT_X = 450.0f;
constexpr float HELP_SHIFT_Y = -180.0f;

// Counters sit outside their icon: left of the even column, right of the odd.
constexpr int COUNTER_SIDE = 40;
constexpr int COUNTER_DROP = 25;

// The help page counts each kind down from 20 at its own pace, over and over.
constexpr float DEMO_PACE[MngReqs::KINDS] = {6.0f, 1.0f, 0.6f, 5.0f, 0.8f, 0.1f, 0.7f};
constexpr int DEMO_CYCLE = 27;
constexpr int DEMO_START = 20;

} // namespace

MngReqs::MngReqs(MngBlocks& board) : mCounters(), mIcons(), mDisabled(0), mBoard(board) {}

bool MngReqs::Init()
{
    mLayer.Create("MngReqs", LAYER_CAPACITY, LAYER_DEPTH);
    std::fill(std::begin(mCounters), std::end(mCounters), 0);
    SetUpIcons();
    return true;
}

void MngReqs::SetUpIcons()
{
    for (int kind = 0; kind < KINDS; kind++)
    {
        Block& icon = mIcons[kind];
        icon.Reset(&mBoard);
        icon.SetKind(kind);
        // The type equals the kind, which keeps it at 6 or below, under the types that MngScore
        // pays extra for.
        icon.SetType(kind);
        icon.mState = BLOCK_RESTING;
        icon.mInUse = 1;
        icon.mSmall = 1;
        icon.mWaitOneFrame = 1;
        const znPoint pos = GetIconPos(kind);
        icon.mX = pos.x;
        icon.mY = pos.y;
    }
}

bool MngReqs::Term()
{
    mLayer.Destroy();
    return true;
}

// The wait flag keeps the icons off the board's gravity.
bool MngReqs::Refresh(float dt)
{
    for (Block& icon : mIcons)
    {
        icon.mWaitOneFrame = 1;
        icon.Update(dt);
    }
    return true;
}

void MngReqs::SetRequirements(const LevelDef* level)
{
    for (int kind = 0; kind < KINDS; kind++)
    {
        mCounters[kind] = level != nullptr ? level->mRequired[kind] : 0;
    }
}

bool MngReqs::OnBlockArrived(int kind)
{
    if (mDisabled != 0)
    {
        return false;
    }
    // A surplus block or a kind out of range still counts as handled. Stopping at 0 keeps the
    // counter from going negative, which AllDone would never accept, and lets the finishing effect
    // below fire once per requirement.
    if (kind < 0 || kind >= KINDS || mCounters[kind] == 0)
    {
        return true;
    }
    mCounters[kind]--;
    if (mCounters[kind] == 0)
    {
        const znPoint pos = GetIconPos(kind);
        gParticles.Spawn(DONE_EFFECT, pos.x + HALF, pos.y + HALF);
        mIcons[kind].SetSparkle(true);
    }
    return true;
}

bool MngReqs::AllDone() const
{
    // True at once when nothing is required, as after SetRequirements with a null level.
    return std::all_of(std::begin(mCounters), std::end(mCounters), [](int32_t c) { return c == 0; });
}

znPoint MngReqs::GetIconPos(int kind) const
{
    // Integer division pairs the kinds into rows. Kind 3 gives 1 + 0.5 = 1.5 rows, so y is 1.5 *
    // 54 + 270 = 351 in the odd column; on the help page that becomes x 590, y 171.
    const float row = static_cast<float>(kind / 2) + (kind % 2 == 0 ? 0.0f : 0.5f);
    znPoint pos = {kind % 2 == 0 ? EVEN_X : ODD_X, row * ROW_HEIGHT + TOP_Y};
    if (GetPage() == PlayScreen::PAGE_HELP)
    {
        pos.x += HELP_SHIFT_X;
        pos.y += HELP_SHIFT_Y;
    }
    return pos;
}

int MngReqs::GetPage() const
{
    // Init already asks for positions through here, so a board without a screen link must work; it
    // is treated as the play page.
    PlayScreen* const screen = mBoard.GetLinks().screen;
    return screen != nullptr ? screen->GetPage() : PlayScreen::PAGE_PLAY;
}

int MngReqs::ShownValue(int kind, bool demonstration) const
{
    if (!demonstration)
    {
        return mCounters[kind];
    }
    // The cycle has 27 counts but only 20 steps down, so the value rests at 0 for the last ones: a
    // = 5 shows 15, a = 23 shows 0. At pace 6 a cycle lasts 4.5 seconds.
    const int a = static_cast<int>(gSys.GetTime() * DEMO_PACE[kind]) % DEMO_CYCLE;
    return DEMO_START - std::min(a, DEMO_START);
}

bool MngReqs::Draw()
{
    const int page = GetPage();
    if (page == PlayScreen::PAGE_AWARDS || mDisabled != 0)
    {
        return true;
    }
    const bool help = page == PlayScreen::PAGE_HELP;
    const PanelFonts panel;
    znFont& font = g2DPopC.mFonts[COUNTER_FONT];
    for (int kind = 0; kind < KINDS; kind++)
    {
        Block& icon = mIcons[kind];
        // The help page gets only the counters from here, with demonstration values in place of
        // the level's.
        if (!help)
        {
            icon.Draw(mLayer);
            icon.DrawOverlay(mLayer);
        }
        const znPoint pos = GetIconPos(kind);
        const int side = kind % 2 == 0 ? -COUNTER_SIDE : COUNTER_SIDE;
        font.PrintfCentered(static_cast<int>(pos.x) + HALF + side, static_cast<int>(pos.y) + COUNTER_DROP,
                            "%d", ShownValue(kind, help));
    }
    return true;
}
