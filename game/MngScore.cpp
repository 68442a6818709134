/*
 * Adds points to mScore at once from three sources: cascade steps, finished combos and arriving
 * bonuses. Refresh then lets mShown climb after it, and Draw prints only mShown, so the digits lag
 * behind the real score.
 */
#include "game/MngScore.h"

#include <algorithm>

#include "engine/font/znFont.h"
#include "engine/layer/zn2DPopC.h"
#include "game/MatchGroup.h"
#include "game/PanelFonts.h"
#include "game/PlayScreen.h"

namespace
{

const int kCounterFont = 2;

// Points by group size; from six blocks on, 500 a block and 1500 more.
const int32_t kSizePoints[] = {0, 0, 0, 150, 500, 1500};
const int kTabledSizes = sizeof(kSizePoints) / sizeof(kSizePoints[0]);

// Points per match by the combo's match count, from the given count on.
struct ComboRate
{
    int32_t fromMatches;
    int32_t perMatch;
};
const ComboRate kComboRates[] = {{10, 1000}, {5, 500}, {0, 250}};

const int32_t kBigComboBlocks = 5;
const int32_t kBigComboPerBlock = 10;

} // namespace

void MngScore::Reset()
{
    // Both must drop together: Refresh only counts upward, so a shown value above the score would
    // stay there.
    mScore = 0;
    mShown = 0.0f;
}

bool MngScore::Refresh(float dt)
{
    if (static_cast<int32_t>(mShown) < mScore)
    {
        // The cap makes the count land exactly on the score; a 1500-point gain takes 0.3 seconds.
        mShown = std::min(mShown + COUNT_SPEED * dt, static_cast<float>(mScore));
    }
    return true;
}

bool MngScore::Draw()
{
    if (mScreen != nullptr && mScreen->GetPage() == PlayScreen::PAGE_PLAY)
    {
        const PanelFonts panel;
        g2DPopC.mFonts[kCounterFont].Printf(SCORE_X, SCORE_Y, "%06d", static_cast<int>(mShown));
    }
    return true;
}

void MngScore::OnGroups(int count, const MatchGroup* groups)
{
    int32_t points = 0;
    for (int g = 0; g < count; g++)
    {
        points += GroupPoints(groups[g]);
    }
    // Added once per step, not per group: groups of 3 and 4 plain blocks with the option on give
    // 150 + 500 + 50 = 700.
    if (mScreen != nullptr && mScreen->GetOption(PlayScreen::OPTION_HINTS))
    {
        points += HINT_POINTS;
    }
    mScore += points;
}

void MngScore::OnComboEnd(const ComboRecord& combo)
{
    mScore += ComboPoints(combo);
}

void MngScore::OnEffectEvent(intptr_t param)
{
    (void)param;
    mScore += BONUS_POINTS;
}

int32_t MngScore::GroupPoints(const MatchGroup& group)
{
    const int size = group.mCount;
    int32_t points = size < kTabledSizes ? kSizePoints[size] : 500 * size + 1500;
    for (int i = 0; i < size; i++)
    {
        if (group.mEntries[i].type > 6)
        {
            points += SPECIAL_POINTS;
        }
    }
    return points;
}

int32_t MngScore::ComboPoints(const ComboRecord& combo)
{
    int32_t points = 0;
    // Rates run from the highest threshold down and the first fit wins, so their order matters.
    // Six matches with 20 blocks give 6 * 500 + 10 * 20 = 3200; exactly 5 blocks add nothing.
    for (const ComboRate& rate : kComboRates)
    {
        if (combo.matches >= rate.fromMatches)
        {
            points = combo.matches * rate.perMatch;
            break;
        }
    }
    if (combo.blocks > kBigComboBlocks)
    {
        points += kBigComboPerBlock * combo.blocks;
    }
    return points;
}
