/*
 * Groups of matched blocks are turned into combo counts, player statistics, score and a popping
 * counter, first by calling the combo manager directly and then through a live board. Each call
 * with groups is one step of a combo and updates the block and match statistics at once. The
 * combo's own records and its bonus score wait for the end call, which also resets the running
 * counts. The managers hold plain pointers to the screen, the store and each other, so they have
 * to be linked before groups arrive.
 */
#include <gtest/gtest.h>

#include "game/MngMatchAndCombo.h"
#include "game/MngScore.h"
#include "game/ProfileStore.h"
#include "tests/game/BoardFakes.h"

namespace
{

// A group of size entries in row 0, all of one kind and type.
MatchGroup MakeGroup(int size, int kind, int type)
{
    MatchGroup group;
    group.Clear();
    for (int i = 0; i < size; i++)
    {
        // Columns go up by two because neighbours in a row lie two columns apart, as in 0, 2, 4.
        group.Add(MatchEntry{0, 2 * i, kind, type});
    }
    return group;
}

class MatchManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScreen.mStore = &mStore;
        // Profile 1 is made current so that a count written to profile 0 by mistake shows up.
        mStore.SetCurrentProfileIndex(1);
        mCombo.Init();
        mCombo.SetLinks(&mScreen, &mScore);
        mScore.SetScreen(&mScreen);
        mScreen.mOptions[PlayScreen::OPTION_HINTS] = false;
    }

    void TearDown() override
    {
        mCombo.Term();
        // The pops live in a global, so they are ended here and do not reach the next test.
        g2DPopC.Term();
    }

    int32_t Statistic(int index) { return mStore.GetProfile(1).GetStatistics().Get(index); }

    ProfileStore mStore;
    FakePlayScreen mScreen;
    MngScore mScore;
    MngMatchAndCombo mCombo;
};

TEST_F(MatchManagerTest, AStepCountsItsGroupsAndTheComboEndRecordsThem)
{
    // The second group is made of wildcards with the spent kind; the statistics by kind count such
    // a group under index 0.
    const MatchGroup groups[] = {MakeGroup(3, 2, 2), MakeGroup(5, Block::KIND_SPENT, BLOCK_TYPE_WILDCARD)};
    // Two groups in one call are a single step but two matches, with 3 + 5 = 8 blocks.
    mCombo.OnGroups(2, groups);
    EXPECT_EQ(mCombo.mStep, 1);
    EXPECT_EQ(mCombo.mCombo.matches, 2);
    EXPECT_EQ(mCombo.mCombo.blocks, 8);

    struct Expected
    {
        int index;
        int32_t value;
    };
    const Expected afterStep[] = {
        {ProfileStatistics::MATCHES_OF_3, 1},
        {ProfileStatistics::MATCHES_OF_4, 0},
        {ProfileStatistics::MATCHES_OF_5, 1},
        {ProfileStatistics::MATCHES_BY_KIND + 0, 1},
        {ProfileStatistics::MATCHES_BY_KIND + 2, 1},
        {ProfileStatistics::BLOCKS_BY_KIND + 0, 5},
        {ProfileStatistics::BLOCKS_BY_KIND + 2, 3},
        {ProfileStatistics::BLOCKS, 8},
        {ProfileStatistics::COMBOS, 0},
    };
    for (const Expected& e : afterStep)
    {
        EXPECT_EQ(Statistic(e.index), e.value) << "statistic " << e.index;
    }
    // Only the current profile may be counted for.
    EXPECT_EQ(mStore.GetProfile(0).GetStatistics().Get(ProfileStatistics::BLOCKS), 0);

    mCombo.OnComboEnd();
    EXPECT_EQ(mCombo.mStep, 0);
    EXPECT_EQ(Statistic(ProfileStatistics::COMBOS), 1);
    EXPECT_EQ(Statistic(ProfileStatistics::LONGEST_COMBO), 2);
    EXPECT_EQ(Statistic(ProfileStatistics::MOST_BLOCKS_IN_COMBO), 8);
    // 2 matches at 250, and 10 for each of 8 blocks.
    EXPECT_EQ(mScore.mScore, 580);

    // Ending a combo without any groups still counts as a combo, but the longest and largest
    // values keep their maximum.
    mCombo.OnComboEnd();
    EXPECT_EQ(Statistic(ProfileStatistics::COMBOS), 2);
    EXPECT_EQ(Statistic(ProfileStatistics::LONGEST_COMBO), 2);
    EXPECT_EQ(Statistic(ProfileStatistics::MOST_BLOCKS_IN_COMBO), 8);
    EXPECT_EQ(mCombo.mCombo.matches, 0);
    EXPECT_EQ(mCombo.mCombo.blocks, 0);
}

TEST_F(MatchManagerTest, MatchSoundRisesToTwiceItsPitch)
{
    EXPECT_EQ(MngMatchAndCombo::PitchAt(0), 1.0f);
    // Step 11 gives 1.875 and not 1 + 11/12, so the pitch does not rise in equal parts. From step
    // 12 on it is held at 2.
    EXPECT_EQ(MngMatchAndCombo::PitchAt(11), 1.875f);
    EXPECT_EQ(MngMatchAndCombo::PitchAt(12), 2.0f);
    EXPECT_EQ(MngMatchAndCombo::PitchAt(40), 2.0f);
}

// Numbers pop one at a time, at most every 0.15 s, up to the combo's matches;
// a smaller combo lowers the shown number at once.
TEST_F(MatchManagerTest, CounterPopsOneNumberAtATime)
{
    const MatchGroup group = MakeGroup(3, 1, 1);
    for (int i = 0; i < 4; i++)
    {
        mCombo.OnGroups(1, &group);
    }
    EXPECT_EQ(mCombo.mTarget, 4);
    const float frame = 0.1f;
    // The first Draw shows 3. After 0.1 s the wait of 0.15 s is not over, after 0.2 s it is and 4
    // appears; then the target is reached and the number stays.
    const int shownPerFrame[] = {3, 3, 4, 4, 4};
    for (int expected : shownPerFrame)
    {
        // Draw is what moves the number on, while Refresh only lets time pass, so the value is
        // checked between the two.
        mCombo.Draw();
        EXPECT_EQ(mCombo.mShown, expected);
        mCombo.Refresh(frame);
    }
    mCombo.OnComboEnd();
    mCombo.OnGroups(1, &group);
    // The first match of a new combo leaves the old 4 standing; the second sets the target to 2
    // and pulls the number down without a Draw.
    EXPECT_EQ(mCombo.mShown, 4);
    mCombo.OnGroups(1, &group);
    EXPECT_EQ(mCombo.mTarget, 2);
    EXPECT_EQ(mCombo.mShown, 2);
}

// Wired to a live board: the board's groups and its combo end reach both
// managers.
class MatchManagerBoardTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        mScreen.mStore = &mStore;
        mScreen.mOptions[PlayScreen::OPTION_HINTS] = false;
        mCombo.Init();
        mCombo.SetLinks(&mScreen, &mScore);
        mScore.SetScreen(&mScreen);
        // The links are read, changed in three places and set again, so the others made by the
        // board fixture stay in force.
        BoardLinks links = mBoard.GetLinks();
        links.combo = &mCombo;
        links.score = &mScore;
        links.scoreTarget = &mScore;
        mBoard.SetLinks(links);
    }

    void TearDown() override
    {
        mCombo.Term();
        BoardFixture::TearDown();
    }

    ProfileStore mStore;
    MngScore mScore;
    MngMatchAndCombo mCombo;
};

TEST_F(MatchManagerBoardTest, BoardStepsReachComboAndScore)
{
    // Three blocks of one kind on a diagonal form a group as soon as the board steps.
    Put(0, 0, 2);
    Put(1, 1, 2);
    Put(2, 2, 2);
    mBoard.Step(0.01f);
    EXPECT_EQ(mCombo.mStep, 1);
    // The combo has not ended yet, so these points come from the group itself, by way of the
    // board's own links to the score.
    EXPECT_EQ(mScore.mScore, 150);
    // The loop is bounded at 6000 frames, 60 s of game time, so a combo that does not end fails
    // the checks below instead of hanging.
    for (int i = 0;
         i < 6000 && mStore.GetCurrentProfile().GetStatistics().Get(ProfileStatistics::COMBOS) == 0; i++)
    {
        mBoard.Refresh(0.01f);
        mBoard.Step(0.01f);
    }
    const ProfileStatistics statistics = mStore.GetCurrentProfile().GetStatistics();
    EXPECT_EQ(statistics.Get(ProfileStatistics::COMBOS), 1);
    EXPECT_GE(statistics.Get(ProfileStatistics::LONGEST_COMBO), 1);
    EXPECT_EQ(mCombo.mStep, 0);
    EXPECT_EQ(mCombo.mCombo.matches, 0);
}

} // namespace
