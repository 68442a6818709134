/*
 * Turns each cascade step into a sound, statistics and a combo count. OnGroups plays one sound per
 * step, then feeds each group to CountGroup, which grows mCombo and raises mTarget. Draw walks
 * mShown up to mTarget one pop at a time, using mPopTime, which Refresh runs down. OnComboEnd
 * hands mCombo to the score and only then clears it; mShown and mTarget stay, so the counter can
 * finish its pops.
 */
#include "game/MngMatchAndCombo.h"

#include <algorithm>

#include "engine/audio/znSoundPool.h"
#include "engine/font/znFont.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znResource.h"
#include "game/Block.h"
#include "game/MatchGroup.h"
#include "game/MngScore.h"
#include "game/PlayScreen.h"
#include "game/ProfileStore.h"

namespace
{

const znResourceId kMatchSound = znMakeId('M', 'T', 'C', 'H');
const int kComboFont = 3;
const int kLayerCapacity = 100;
const int kLayerDepth = 30;

const float kPitches[MngMatchAndCombo::PITCH_STEPS] = {
    1.0f, 1.0666667f, 1.125f,     1.2f,       1.25f,  1.3333334f, 1.40625f,
    1.5f, 1.6f,       1.6666666f, 1.7777778f, 1.875f, 2.0f,
};

// Statistic for a group's size: 3, 4, or 5 and more blocks.
int SizeStatistic(int size)
{
    if (size >= 5)
    {
        return ProfileStatistics::MATCHES_OF_5;
    }
    return size == 4 ? ProfileStatistics::MATCHES_OF_4 : ProfileStatistics::MATCHES_OF_3;
}

// The kind of the group's first plain block, 0 when it has none.
int GroupKind(const MatchGroup& group)
{
    // The fallback to 0 keeps the result a valid offset into the by-kind statistics, so a group
    // without a plain block counts under kind 0.
    for (int i = 0; i < group.mCount; i++)
    {
        if (group.mEntries[i].kind >= 0 && group.mEntries[i].kind < Block::KIND_COUNT)
        {
            return group.mEntries[i].kind;
        }
    }
    return 0;
}

} // namespace

bool MngMatchAndCombo::Init()
{
    mPopTime = 0.0f;
    mCombo = ComboRecord();
    mLayer.Create("MngMatchAndCombo", kLayerCapacity, kLayerDepth);
    mTarget = 0;
    mShown = FIRST_SHOWN;
    return true;
}

bool MngMatchAndCombo::Refresh(float dt)
{
    if (mPopTime > 0.0f)
    {
        mPopTime -= dt;
    }
    return true;
}

bool MngMatchAndCombo::Draw()
{
    if (mPopTime <= 0.0f && mShown >= mTarget)
    {
        return true;
    }
    // A new number waits until the last pop has run longer than POP_INTERVAL. With mShown 2 and
    // mTarget 5, x3, x4 and x5 appear in turn instead of a jump to x5. Past this step mPopTime is
    // above 0, and so is the alpha taken from it.
    if (1.0f - mPopTime > POP_INTERVAL && mShown < mTarget)
    {
        mShown++;
        mPopTime = 1.0f;
    }
    znFont& font = g2DPopC.mFonts[kComboFont];
    const bool scaled = font.mScaled;
    const float drawScale = font.mDrawScale;
    const float alpha = font.mAlpha;
    font.mScaled = true;
    // The number grows while it fades: x3 starts at 0.15 + 0.9 = 1.05 and nears 3.05 as mPopTime
    // reaches 0.
    font.mDrawScale = (1.0f - mPopTime) * 2.0f + static_cast<float>(mShown) * 0.05f + 0.9f;
    font.mAlpha = mPopTime;
    font.Printf(COUNTER_X, COUNTER_Y, "x%d", mShown);
    font.mScaled = scaled;
    font.mDrawScale = drawScale;
    font.mAlpha = alpha;
    return true;
}

bool MngMatchAndCombo::Term()
{
    mLayer.Destroy();
    return true;
}

void MngMatchAndCombo::SetLinks(PlayScreen* screen, MngScore* score)
{
    mScreen = screen;
    mScore = score;
}

float MngMatchAndCombo::PitchAt(int step)
{
    return kPitches[std::clamp(step, 0, PITCH_STEPS - 1)];
}

void MngMatchAndCombo::OnGroups(int count, const MatchGroup* groups)
{
    // Played before mStep rises, so a combo's first step sounds at entry 0, pitch 1.0.
    PlayMatchSound();
    mStep++;
    for (int g = 0; g < count; g++)
    {
        CountGroup(groups[g]);
    }
}

void MngMatchAndCombo::OnComboEnd()
{
    mStep = 0;
    if (mScreen != nullptr)
    {
        ProfileStatistics statistics = mScreen->GetStore().GetCurrentProfile().GetStatistics();
        statistics.Set(ProfileStatistics::LONGEST_COMBO,
                       std::max(statistics.Get(ProfileStatistics::LONGEST_COMBO), mCombo.matches));
        statistics.Set(ProfileStatistics::MOST_BLOCKS_IN_COMBO,
                       std::max(statistics.Get(ProfileStatistics::MOST_BLOCKS_IN_COMBO), mCombo.blocks));
        statistics.Add(ProfileStatistics::COMBOS, 1);
    }
    if (mScore != nullptr)
    {
        mScore->OnComboEnd(mCombo);
    }
    mCombo = ComboRecord();
}

void MngMatchAndCombo::PlayMatchSound()
{
    if (mScreen == nullptr || !mScreen->GetOption(PlayScreen::OPTION_SOUND))
    {
        return;
    }
    znSoundPool* const pool = gResource.GetSoundPool(kMatchSound);
    if (pool != nullptr)
    {
        pool->PlayAt(PitchAt(mStep), MATCH_VOLUME);
    }
}

void MngMatchAndCombo::CountGroup(const MatchGroup& group)
{
    mCombo.blocks += group.mCount;
    mCombo.matches++;
    if (mCombo.matches >= 2)
    {
        mTarget = mCombo.matches;
        // Brings the counter back down after a longer combo: if that one ended at 7, the second
        // match of the next sets both mTarget and mShown to 2, and counting goes on from there.
        mShown = std::min(mShown, mTarget);
    }
    CountStatistics(group);
}

void MngMatchAndCombo::CountStatistics(const MatchGroup& group)
{
    if (mScreen == nullptr)
    {
        return;
    }
    ProfileStatistics statistics = mScreen->GetStore().GetCurrentProfile().GetStatistics();
    const int kind = GroupKind(group);
    statistics.Add(ProfileStatistics::BLOCKS, group.mCount);
    // SizeStatistic files any size below 4 as a match of 3, so smaller groups must be kept out
    // here.
    if (group.mCount >= 3)
    {
        statistics.Add(SizeStatistic(group.mCount), 1);
    }
    statistics.Add(ProfileStatistics::MATCHES_BY_KIND + kind, 1);
    statistics.Add(ProfileStatistics::BLOCKS_BY_KIND + kind, group.mCount);
}
