/*
 * Checks how the requirements manager counts collected blocks down, draws its icons and tells when
 * the level is done. Arrivals come in three ways: a direct OnBlockArrived, an OnEffectEvent
 * carrying the kind, or a real trail from an exploded block, with the manager joined to the board
 * through its links. The tests share the global gParticles, where they set up templates and look
 * for running effects.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/particles/znParticlesFX.h"
#include "game/MngReqs.h"
#include "tests/content/ContentDataFolder.h"
#include "tests/game/BoardFakes.h"

namespace
{

constexpr znResourceId DONE_EFFECT = znMakeId('R', 'Q', 'D', 'N');

// A requirements manager on a live board, set up as the play screen does.
class ReqsManagerTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The links are read, changed in one member and put back, so the others stay as the base
        // left them.
        BoardLinks links = mBoard.GetLinks();
        links.requirements = &mReqs;
        mBoard.SetLinks(links);
        mReqs.Init();
    }

    void TearDown() override
    {
        mReqs.Term();
        BoardFixture::TearDown();
    }

    // counts needs one number for each of the LevelDef::KINDS kinds: the index is not checked.
    void Require(std::vector<int> counts)
    {
        for (int kind = 0; kind < LevelDef::KINDS; kind++)
        {
            mScreen.mLevel.mRequired[kind] = counts[kind];
        }
        mReqs.SetRequirements(&mScreen.mLevel);
    }

    std::vector<int> Counters() const
    {
        return std::vector<int>(std::begin(mReqs.mCounters), std::end(mReqs.mCounters));
    }

    static int RunningEffects(znResourceId id)
    {
        int running = 0;
        for (const znParticlesFX& effect : gParticles.mEffects)
        {
            running += effect.IsInUse() && effect.mTemplate != nullptr && effect.mTemplate->mId == id ? 1 : 0;
        }
        return running;
    }

    // Kind sprite cells of the icons queued, in order.
    std::vector<int> DrawnKinds()
    {
        mReqs.mLayer.Clear();
        mReqs.Draw();
        std::vector<int> kinds;
        for (int i = 0; i < mReqs.mLayer.mCount; i++)
        {
            const znDrawCommand& c = mReqs.mLayer.mCommands[i];
            if (c.mScale)
            {
                // Kinds lie two to a row in cells of 72 pixels: x 72, y 144 is 144 / 72 * 2 + 1 =
                // 5. Commands without scaling, such as the sparkles, are passed over.
                kinds.push_back(c.mSrcY / 72 * 2 + c.mSrcX / 72);
            }
        }
        return kinds;
    }

    MngReqs mReqs{mBoard};
};

TEST_F(ReqsManagerTest, IconsStandInTwoColumnsAndMoveAsideOnTheHelpPage)
{
    struct Case
    {
        int page;
        int kind;
        znPoint pos;
    };
    // Even kinds stand left, odd ones 90 to the right, and each kind is 27 lower than the one
    // before: kind 5 is at 270 + 5 * 27 = 405.
    const Case cases[] = {
        {PlayScreen::PAGE_PLAY, 0, {50.0f, 270.0f}},  {PlayScreen::PAGE_PLAY, 1, {140.0f, 297.0f}},
        {PlayScreen::PAGE_PLAY, 4, {50.0f, 378.0f}},  {PlayScreen::PAGE_PLAY, 5, {140.0f, 405.0f}},
        {PlayScreen::PAGE_PLAY, 6, {50.0f, 432.0f}},  {PlayScreen::PAGE_HELP, 0, {500.0f, 90.0f}},
        {PlayScreen::PAGE_HELP, 3, {590.0f, 171.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        mScreen.mPage = c.page;
        const znPoint pos = mReqs.GetCollectPoint(c.kind);
        EXPECT_EQ(pos.x, c.pos.x);
        EXPECT_EQ(pos.y, c.pos.y);
    }
}

TEST_F(ReqsManagerTest, ArrivalsCountDownToZeroWithOneDoneEffect)
{
    gParticles.mTemplates[0].mId = DONE_EFFECT;
    gParticles.mTemplates[0].mRate = {10.0f, 10.0f};
    gParticles.mTemplates[0].mLife = {1.0f, 1.0f};
    Require({2, 0, 1, 0, 0, 0, 3});
    EXPECT_FALSE(mReqs.AllDone());
    // The third 0 and the 1 find their counters at zero and start no effect; 7, 255 and -1 are no
    // kinds and are ignored. Only 0 and 2 are counted down to zero here, hence two effects.
    for (intptr_t kind : {0, 0, 0, 2, 1, 7, 255, -1})
    {
        mReqs.OnEffectEvent(kind);
    }
    EXPECT_EQ(Counters(), (std::vector<int>{0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(RunningEffects(DONE_EFFECT), 2);
    EXPECT_NE(mReqs.GetIcon(0).mSparkling, 0);
    EXPECT_EQ(mReqs.GetIcon(1).mSparkling, 0);
    EXPECT_FALSE(mReqs.AllDone());

    mReqs.SetDisabled(true);
    EXPECT_FALSE(mReqs.OnBlockArrived(6));
    EXPECT_EQ(mReqs.GetCounter(6), 3);
    mReqs.SetDisabled(false);
    EXPECT_TRUE(mReqs.OnBlockArrived(6));
    EXPECT_EQ(mReqs.GetCounter(6), 2);
}

// Counting down to zero is what wins a level, so nothing to collect is won.
TEST_F(ReqsManagerTest, NothingRequiredIsDoneFromTheStartAndDisabledStillCounts)
{
    Require({0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(mReqs.AllDone());
    Require({0, 0, 0, 0, 0, 1, 0});
    mReqs.SetDisabled(true);
    EXPECT_FALSE(mReqs.AllDone());
    // Still disabled here: the answer comes from the null level, which leaves nothing to collect.
    mReqs.SetRequirements(nullptr);
    EXPECT_TRUE(mReqs.AllDone());
}

TEST_F(ReqsManagerTest, SparklingIconsLeaveRoomForEveryIcon)
{
    Require({1, 0, 0, 0, 0, 0, 1});
    mReqs.OnBlockArrived(0);
    mReqs.OnBlockArrived(6);
    mReqs.Refresh(0.1f);
    EXPECT_EQ(DrawnKinds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Seven icons and one more command for each of the two sparkling ones; 1.5 s later the
    // sparkles are over.
    EXPECT_EQ(mReqs.mLayer.mCount, 9);
    for (int frame = 0; frame < 150; frame++)
    {
        mReqs.Refresh(0.01f);
    }
    EXPECT_EQ(DrawnKinds().size(), 7u);
    EXPECT_EQ(mReqs.mLayer.mCount, 7);

    struct Case
    {
        int page;
        bool disabled;
    };
    for (const Case& c : {Case{PlayScreen::PAGE_AWARDS, false}, Case{PlayScreen::PAGE_PLAY, true},
                          Case{PlayScreen::PAGE_HELP, false}})
    {
        SCOPED_TRACE(c.page);
        mScreen.mPage = c.page;
        mReqs.SetDisabled(c.disabled);
        DrawnKinds();
        EXPECT_EQ(mReqs.mLayer.mCount, 0);
    }
}

// The game's own trail: from (322, 554) to the icon's centre (176, 387),
// 221.8 px at 0.002 s each.
TEST_F(ReqsManagerTest, AnExplodedBlockReachesItsIconOnTheGamesTrail)
{
    ContentDataFolder data;
    ASSERT_TRUE(gParticles.LoadTemplate("data\\prt\\boardtoreq.prt"));
    Require({0, 0, 0, 2, 0, 0, 0});
    Put(0, 0, 3)->Explode(Block::DOWN_RIGHT);
    // 221.8 px at 0.002 s each take 0.4436 s, so the trail is still under way after 44 frames,
    // 0.44 s, and has arrived after 46. The counter falls on arrival, not on the explosion.
    for (int frame = 0; frame < 44; frame++)
    {
        gParticles.Refresh(0.01f);
    }
    EXPECT_EQ(mReqs.GetCounter(3), 2);
    for (int frame = 0; frame < 2; frame++)
    {
        gParticles.Refresh(0.01f);
    }
    EXPECT_EQ(mReqs.GetCounter(3), 1);
}

} // namespace
