/*
 * Checks the points added for matched groups, finished combos and arriving bonus blocks, and how
 * the displayed number follows the total. Points accumulate across calls, so the two table-driven
 * tests reset the manager before each row and compare whole totals. A fake screen supplies the
 * hint option, which changes what a group call is worth.
 */
#include <gtest/gtest.h>
#include <vector>

#include "game/MatchGroup.h"
#include "game/MngScore.h"
#include "tests/game/BoardFakes.h"

namespace
{

// size entries in row 0 of one kind; the first specials of them of type 11.
MatchGroup MakeGroup(int size, int specials)
{
    MatchGroup group;
    group.Clear();
    for (int i = 0; i < size; i++)
    {
        group.Add(MatchEntry{0, 2 * i, 3, i < specials ? BLOCK_TYPE_SCORE_BONUS : 3});
    }
    return group;
}

class ScoreManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScore.SetScreen(&mScreen);
        mScreen.mOptions[PlayScreen::OPTION_HINTS] = false;
    }

    FakePlayScreen mScreen;
    MngScore mScore;
};

TEST_F(ScoreManagerTest, GroupsScoreBySizeAndSpecials)
{
    struct Case
    {
        std::vector<MatchGroup> groups;
        bool hints;
        int32_t points;
    };
    // Three specials lift a group of three from 150 to 1650, so 500 each. In the last row the
    // groups give 150 and 500 + 500, and the 50 for hints comes once per call, not once per group.
    const Case cases[] = {
        {{MakeGroup(3, 0)}, false, 150},  {{MakeGroup(3, 0)}, true, 200},
        {{MakeGroup(4, 0)}, false, 500},  {{MakeGroup(5, 0)}, false, 1500},
        {{MakeGroup(6, 0)}, false, 4500}, {{MakeGroup(7, 1)}, false, 5500},
        {{MakeGroup(3, 3)}, false, 1650}, {{MakeGroup(3, 0), MakeGroup(4, 1)}, true, 150 + 1000 + 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        mScore.Reset();
        mScreen.mOptions[PlayScreen::OPTION_HINTS] = c.hints;
        mScore.OnGroups(static_cast<int>(c.groups.size()), c.groups.data());
        EXPECT_EQ(mScore.mScore, c.points);
    }
}

TEST_F(ScoreManagerTest, CombosScoreByMatchesAndBlocks)
{
    struct Case
    {
        int32_t matches;
        int32_t blocks;
        int32_t points;
    };
    // A match counts 250 at 1 and 4 matches, 500 at 5 and 9, and 1000 at 10 and 12. Blocks add 10
    // each from six on: 4 matches with 5 blocks stay at 1000, with 6 they give 1060.
    const Case cases[] = {
        {0, 0, 0},     {1, 3, 250},   {4, 5, 1000},    {4, 6, 1060},
        {5, 15, 2650}, {9, 27, 4770}, {10, 30, 10300}, {12, 40, 12400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.matches);
        mScore.Reset();
        ComboRecord combo;
        combo.matches = c.matches;
        combo.blocks = c.blocks;
        mScore.OnComboEnd(combo);
        EXPECT_EQ(mScore.mScore, c.points);
    }
}

TEST_F(ScoreManagerTest, BonusArrivalsAddAndTheDisplayCountsUp)
{
    mScore.OnEffectEvent(Block::KIND_SPENT);
    mScore.OnEffectEvent(Block::KIND_SPENT);
    EXPECT_EQ(mScore.mScore, 2000);
    const float shownPerFrame[] = {500.0f, 1000.0f, 1500.0f, 2000.0f, 2000.0f};
    for (float expected : shownPerFrame)
    {
        mScore.Refresh(0.1f);
        EXPECT_FLOAT_EQ(mScore.mShown, expected);
    }
    // A shown value above the total stays put; the display does not count down.
    mScore.mShown = 2400.0f;
    mScore.Refresh(0.1f);
    EXPECT_FLOAT_EQ(mScore.mShown, 2400.0f);
}

} // namespace
