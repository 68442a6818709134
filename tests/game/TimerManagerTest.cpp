/*
 * Checks the level clock: how it drains, how pending bonus seconds flow into it, and the position,
 * score and warning that follow from the time left. Matches and time bonuses raise a pending
 * amount, which Refresh then moves to the clock in portions. The tests set the clock's fields
 * directly and use a fake screen for the page, pause and cheat states that stop it.
 */
#include <gtest/gtest.h>
#include <vector>

#include "game/MngTimer.h"
#include "tests/game/BoardFakes.h"

namespace
{

class TimerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { mTimer.Init(); }
    void TearDown() override { mTimer.Term(); }

    int Drawn()
    {
        // Commands pile up in the layer, so it is emptied first to count those of a single frame.
        mTimer.mLayer.Clear();
        mTimer.Draw();
        return mTimer.mLayer.mCount;
    }

    FakePlayScreen mScreen;
    // Takes the screen in its constructor, so mScreen has to be declared before it.
    MngTimer mTimer{mScreen};
};

TEST_F(TimerManagerTest, ClockDrainsAndPoursBonusOnlyWhilePlaying)
{
    struct Case
    {
        const char* name;
        float left;
        float pending;
        float rate;
        bool paused;
        int page;
        bool disabled;
        bool cheat;
        float leftAfter;
        float pendingAfter;
    };
    // One second drains the rate and then pours up to five times the rate: 50 - 1 + 5 = 54 with 5
    // left pending, or at rate 2, 50 - 2 + 10 = 58 with 90 left. The first row shows the order:
    // 100 - 1 + 5 is capped at 100, whereas pouring first would end at 99. The poured seconds that
    // do not fit are gone.
    const Case cases[] = {
        {"full clock loses what does not fit", 100, 10, 1, false, PlayScreen::PAGE_PLAY, false, false, 100,
         5},
        {"pours five times the drain", 50, 10, 1, false, PlayScreen::PAGE_PLAY, false, false, 54, 5},
        {"faster rate pours faster", 50, 100, 2, false, PlayScreen::PAGE_PLAY, false, false, 58, 90},
        {"pours what is left", 50, 2, 1, false, PlayScreen::PAGE_PLAY, false, false, 51, 0},
        {"stops at zero", 0.5f, 0, 1, false, PlayScreen::PAGE_PLAY, false, false, 0, 0},
        {"paused", 50, 10, 1, true, PlayScreen::PAGE_PLAY, false, false, 50, 10},
        {"help page", 50, 10, 1, false, PlayScreen::PAGE_HELP, false, false, 50, 10},
        {"disabled", 50, 10, 1, false, PlayScreen::PAGE_PLAY, true, false, 50, 10},
        {"cheat", 50, 10, 1, false, PlayScreen::PAGE_PLAY, false, true, 50, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Comes before the direct writes, because it also fills the clock; 100 is the cap for the
        // rows below.
        mTimer.SetLevelTime(100.0f);
        mTimer.mTimeLeft = c.left;
        mTimer.mPendingBonus = c.pending;
        mTimer.SetRate(c.rate);
        mTimer.SetDisabled(c.disabled);
        mScreen.mPaused = c.paused;
        mScreen.mPage = c.page;
        mScreen.mCheat = c.cheat;
        mTimer.Refresh(1.0f);
        EXPECT_EQ(mTimer.GetTimeLeft(), c.leftAfter);
        EXPECT_EQ(mTimer.GetPendingBonus(), c.pendingAfter);
    }
}

// Groups of 3 and 5 with 2 s per block, then a time bonus block: a quarter
// of the level's 80 s.
TEST_F(TimerManagerTest, MatchesAndTimeBonusesAddPendingSeconds)
{
    mScreen.mLevel.mBonusTime = 2.0f;
    mTimer.SetLevelTime(80.0f);
    MatchGroup groups[2] = {};
    groups[0].mCount = 3;
    groups[1].mCount = 5;
    mTimer.OnGroups(2, groups);
    EXPECT_EQ(mTimer.GetPendingBonus(), 8.0f);
    mTimer.OnEffectEvent(7);
    // A quarter of 80 is 20, added to the 8 already pending. Both sources stack, and neither goes
    // straight to the clock.
    EXPECT_EQ(mTimer.GetPendingBonus(), 28.0f);
}

TEST_F(TimerManagerTest, ClockPositionAndTimeScoreFollowTheTimeLeft)
{
    struct Case
    {
        float level;
        float left;
        float pending;
        float x;
        int score;
    };
    // The clock moves 426 pixels from 280 when full to 706 when empty, so half the time gives 280
    // + 213 = 493. Pending seconds count for the score but not for the position: with 0 left and 9
    // of 90 pending, the score is 20000 / 10 = 2000. A level time of 0 must give a score of 0, not
    // a division by zero.
    const Case cases[] = {
        {90, 90, 0, 280, 20000},
        {90, 45, 0, 493, 10000},
        {90, 0, 9, 706, 2000},
        {0, 0, 5, 706, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left);
        mTimer.SetLevelTime(c.level);
        mTimer.mTimeLeft = c.left;
        mTimer.mPendingBonus = c.pending;
        EXPECT_EQ(mTimer.GetCollectPoint(0).x, c.x);
        EXPECT_EQ(mTimer.GetClockPos().y, 8.0f);
        EXPECT_EQ(mTimer.GetTimeScore(), c.score);
    }
}

TEST_F(TimerManagerTest, WarningBelowFifteenSecondsAsksForItsTipOnce)
{
    mTimer.SetLevelTime(60.0f);
    EXPECT_EQ(Drawn(), 1);
    mTimer.mTimeLeft = 14.9f;
    EXPECT_EQ(Drawn(), 2);
    // The warning is drawn again in the next frame, but the tip is requested just once, as the
    // list below shows.
    EXPECT_EQ(Drawn(), 2);
    EXPECT_EQ(mScreen.mTips, (std::vector<int>{MngTimer::WARNING_TIP}));
    const znDrawCommand& warning = mTimer.mLayer.mCommands[1];
    EXPECT_EQ(warning.mSrcX, 78);
    EXPECT_EQ(warning.mX, mTimer.mLayer.mCommands[0].mX);

    mScreen.mPage = PlayScreen::PAGE_AWARDS;
    EXPECT_EQ(Drawn(), 0);
    mScreen.mPage = PlayScreen::PAGE_PLAY;
    // Set with the page back at play, so that the empty frame comes from the disabled state alone.
    mTimer.SetDisabled(true);
    EXPECT_EQ(Drawn(), 0);
}

} // namespace
