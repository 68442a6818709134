// The keys that steer demo playback, pressed on an application that plays
// a demo of 100000 updates of 10 ms and stands at update 500.

#include <cstdint>
#include <gtest/gtest.h>

#include "framework/app/TernAppBase.h"

namespace
{

// Feeds single characters to HandleDemoControlChar and compares the playback fields it changes:
// speed, jump target, fast forward, step, pause and the volumes. No update loop runs, so the tests
// see the request a key leaves behind and not the playback that would follow. The constructor sets
// the numbers that jump targets are worked out from, and one application serves a whole table, so
// rows set what they depend on first.
class DemoControlsTest : public ::testing::Test
{
protected:
    DemoControlsTest()
    {
        mApp.mPlayingDemo = true;
        mApp.mDemoEndUpdate = 100000;
        mApp.mFrameTimeMs = 10;
        mApp.mUpdateCount = 500;
    }

    Tern::TernAppBase mApp;
};

TEST_F(DemoControlsTest, EachKeyChangesOnlyItsOwnPartOfThePlayback)
{
    struct Case
    {
        char key;
        bool taken;
        double speed;
        int32_t jumpTarget;
        bool fastForward;
        bool step;
        bool paused;
    };
    // The digits count back from the end by a time turned into updates: '4' is 120 s, which at 10
    // ms is 12000 updates, so 100000 - 12000 = 88000; '9' is 5 s or 500 updates, giving 99500. 'n'
    // targets the next update, 500 + 1.
    const Case cases[] = {
        {'+', true, 1.5, 0, false, false, false},     {'-', true, 2.0 / 3.0, 0, false, false, false},
        {'=', true, 1.0, 0, false, false, false},     {'0', true, 1.0, 100000, false, false, false},
        {'4', true, 1.0, 88000, false, false, false}, {'5', true, 1.0, 91000, false, false, false},
        {'6', true, 1.0, 94000, false, false, false}, {'7', true, 1.0, 97000, false, false, false},
        {'8', true, 1.0, 99000, false, false, false}, {'9', true, 1.0, 99500, false, false, false},
        {'m', true, 1.0, 0, true, false, false},      {'M', true, 1.0, 0, true, false, false},
        {'n', true, 1.0, 501, false, true, false},    {'P', true, 1.0, 0, false, false, true},
        {'j', true, 1.0, 0, false, false, false},     {'L', true, 1.0, 0, false, false, false},
        {'1', false, 1.0, 0, false, false, false},    {'x', false, 1.0, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // Puts back the values the table takes as its starting point, so a speed or flag from one
        // row can't leak into the next.
        mApp.mUpdateSpeed = 1.0;
        mApp.mDemoJumpTarget = 0;
        mApp.mDemoFastForward = false;
        mApp.mDemoStep = false;
        mApp.mDemoPaused = false;
        EXPECT_EQ(mApp.HandleDemoControlChar(c.key), c.taken);
        EXPECT_DOUBLE_EQ(mApp.mUpdateSpeed, c.speed);
        EXPECT_EQ(mApp.mDemoJumpTarget, c.jumpTarget);
        EXPECT_EQ(mApp.mDemoFastForward, c.fastForward);
        EXPECT_EQ(mApp.mDemoStep, c.step);
        EXPECT_EQ(mApp.mDemoPaused, c.paused);
    }
}

TEST_F(DemoControlsTest, AJumpBeforeTheStartGoesToTheStartAndAFrameTimeOfZeroCountsAsOne)
{
    struct Case
    {
        int32_t endUpdate;
        int32_t frameMs;
        char key;
        int32_t jumpTarget;
    };
    // With 1000 updates '4' would land at -11000 and is held at 0; with 12000 it lands on 0
    // exactly. A frame time of 0 is taken as 1 ms, so the 5 s of '9' are 5000 updates. The last
    // row checks the largest end update for overflow.
    const Case cases[] = {
        {1000, 10, '4', 0},
        {12000, 10, '4', 0},
        {100000, 0, '9', 95000},
        {INT32_MAX, 1, '4', INT32_MAX - 120000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.jumpTarget);
        mApp.mDemoEndUpdate = c.endUpdate;
        mApp.mFrameTimeMs = c.frameMs;
        EXPECT_TRUE(mApp.HandleDemoControlChar(c.key));
        EXPECT_EQ(mApp.mDemoJumpTarget, c.jumpTarget);
    }
}

TEST_F(DemoControlsTest, SilenceRemembersTheVolumesAndGivesThemBack)
{
    mApp.SetMusicVolume(0.4);
    mApp.SetSfxVolume(0.7);
    EXPECT_TRUE(mApp.HandleDemoControlChar('s'));
    EXPECT_EQ(mApp.GetMusicVolume(), 0.0);
    EXPECT_EQ(mApp.GetSfxVolume(), 0.0);
    // The second press restores the volumes, and the capital letter acts as the small one.
    EXPECT_TRUE(mApp.HandleDemoControlChar('S'));
    EXPECT_DOUBLE_EQ(mApp.GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(mApp.GetSfxVolume(), 0.7);
}

} // namespace
