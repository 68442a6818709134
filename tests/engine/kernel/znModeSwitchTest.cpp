/*
 * Checks how the kernel replaces its current mode: at once, after a fade, after a quit and when
 * the factory has no mode to give. SetNextMode stores the id and either marks the current mode
 * done or leaves the switch pending until the fade is black. SwitchModeIfDone then terminates and
 * deletes the done mode and asks CreateMode for the next one. Fakes write these calls into one
 * journal, so the tests compare whole sequences. A mode is marked done in one frame and replaced
 * at the start of the next, so the switch has to run before Refresh, as Frame does it.
 */
#include <gtest/gtest.h>

#include "engine/kernel/znModuleManager.h"
#include "tests/engine/kernel/KernelFakes.h"
#include "tests/engine/sys/TraceFile.h"

namespace
{

class znModeSwitchTest : public ::testing::Test
{
protected:
    // The kernel owns the current mode, and the fake writes to the journal from Term and from its
    // destructor, so it is ended while the journal still exists.
    void TearDown() override { mKernel.TerminateMode(); }

    // One frame as the application runs it: nothing after the switch once
    // quitting.
    void Frame()
    {
        mKernel.SwitchModeIfDone();
        if (mKernel.mQuitRequested)
        {
            return;
        }
        mKernel.Refresh(0.016f);
    }

    // Declared before the kernel, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    Journal mJournal;
    TestKernel mKernel{mJournal};
    FakeFade mFade;
};

TEST_F(znModeSwitchTest, SwitchTerminatesTheOldModeBeforeCreatingTheNext)
{
    // The new mode pushes an active mode from its constructor: it starts
    // before the new mode and is terminated after it.
    FakeMode pushed("pushed", mJournal);
    mKernel.mFactory = [&](int id) -> znGameMode*
    {
        FakeMode* const mode = new FakeMode("mode" + std::to_string(id), mJournal);
        if (id == 2)
        {
            znGameMode::PushActive(&pushed);
        }
        return mode;
    };
    // With no current mode there is nothing to be done first: the switch makes the mode with the
    // stored id right away.
    mKernel.mNextModeId = 1;
    mKernel.SwitchModeIfDone();
    EXPECT_EQ(mJournal, (Journal{"mode1.Init"}));

    mJournal.clear();
    // Without a fade the current mode is marked done at once, but it is not touched until the
    // switch runs.
    mKernel.SetNextMode(2, false);
    EXPECT_EQ(mKernel.mPrevModeId, 1);
    EXPECT_EQ(mKernel.mNextModeId, 2);
    EXPECT_TRUE(mKernel.GetCurrentMode()->IsDone());
    mKernel.SwitchModeIfDone();
    EXPECT_EQ(mJournal, (Journal{"mode1.Term", "mode1.deleted", "pushed.Init", "mode2.Init"}));
    EXPECT_FALSE(mKernel.GetCurrentMode()->IsDone());

    mJournal.clear();
    mKernel.SwitchModeIfDone();
    EXPECT_TRUE(mJournal.empty());
    // Ending a mode without naming another makes the same id again. Its active modes are
    // terminated before it is deleted, and the new mode's constructor pushes them afresh.
    mKernel.EndCurrentMode();
    mKernel.SwitchModeIfDone();
    EXPECT_EQ(mJournal, (Journal{"mode2.Term", "pushed.Term", "mode2.deleted", "pushed.Init", "mode2.Init"}));
    // One, not two: the list was emptied with the old mode before the new one pushed.
    EXPECT_EQ(mKernel.GetActiveModeCount(), 1);
    // Needed here and not just in TearDown, because the pushed mode is a local of this test and
    // the kernel must let go of it first.
    mKernel.TerminateMode();
}

TEST_F(znModeSwitchTest, FadedSwitchWaitsForTheScreenToBeBlack)
{
    mKernel.SetFadeControl(&mFade);
    mKernel.mNextModeId = 1;
    Frame();
    znGameMode* const first = mKernel.GetCurrentMode();

    mKernel.SetNextMode(4, true);
    ASSERT_EQ(mFade.mStarts.size(), 1u);
    EXPECT_FLOAT_EQ(mFade.mStarts[0], 0.3f);
    // A second request while the first is pending replaces its id.
    mKernel.SetNextMode(5, true);

    // In these states the switch stays pending and the current mode runs on, not even marked done.
    for (const int state : {0, 1, 3})
    {
        mFade.mState = state;
        Frame();
        EXPECT_EQ(mKernel.GetCurrentMode(), first) << "fade state " << state;
        EXPECT_FALSE(first->IsDone());
    }
    // Frame switches first and steps afterwards. This frame's step sees the black screen and marks
    // the mode done; the following frame replaces it. That is why the old mode may still be read
    // here, but not after the next Frame.
    mFade.mState = znFadeControl::FADE_STATE_OUT;
    Frame();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(mKernel.mFadeSwitchPending);
    EXPECT_EQ(mKernel.mNextModeId, 5);
    EXPECT_EQ(mKernel.mPrevModeId, 1);
    Frame();
    EXPECT_EQ(mKernel.mCreated, (std::vector<int>{1, 5}));
    // The switch happens once.
    Frame();
    EXPECT_EQ(mKernel.mCreated, (std::vector<int>{1, 5}));
}

// With no fade control nobody could report a black screen, so the step ends the wait by itself
// instead of keeping the switch pending forever.
TEST_F(znModeSwitchTest, WithoutAFadeModuleAFadedSwitchHappensAtTheNextStep)
{
    mKernel.mNextModeId = 1;
    Frame();
    mKernel.SetNextMode(3, true);
    EXPECT_TRUE(mKernel.mFadeSwitchPending);
    mKernel.Step(0.016f);
    EXPECT_FALSE(mKernel.mFadeSwitchPending);
    mKernel.SwitchModeIfDone();
    EXPECT_EQ(mKernel.mCreated, (std::vector<int>{1, 3}));
}

// The first frame after Quit terminates the current mode and makes no new one. Each of the two
// frames asks for the close again, which gives 2 requests.
TEST_F(znModeSwitchTest, AfterQuitNoModeIsCreatedAndCloseIsAskedEachFrame)
{
    mKernel.mNextModeId = 1;
    Frame();
    mKernel.Quit();
    EXPECT_TRUE(mKernel.mQuitRequested);
    Frame();
    Frame();
    EXPECT_EQ(mKernel.GetCurrentMode(), nullptr);
    EXPECT_EQ(mKernel.mCreated, (std::vector<int>{1}));
    EXPECT_TRUE(mKernel.mCloseRequested);
    EXPECT_EQ(mKernel.mCloseRequests, 2);
    // The only step and refresh come from the frame before Quit.
    EXPECT_EQ(mJournal,
              (Journal{"mode1.Init", "kernel.Step", "mode1.Refresh", "mode1.Term", "mode1.deleted"}));
}

// A null mode leaves the kernel without a current one but keeps the id, so each frame asks again:
// two frames, two requests for 99. Refreshing and drawing have to work with no mode at all.
TEST_F(znModeSwitchTest, NullModeFromTheFactoryIsSkippedAndAskedForAgain)
{
    mKernel.mFactory = [&](int id) -> znGameMode*
    {
        if (id == 99)
        {
            return nullptr;
        }
        return new FakeMode("mode" + std::to_string(id), mJournal);
    };
    mKernel.mNextModeId = 99;
    Frame();
    Frame();
    EXPECT_EQ(mKernel.GetCurrentMode(), nullptr);
    EXPECT_EQ(mKernel.mCreated, (std::vector<int>{99, 99}));
    EXPECT_TRUE(mKernel.Draw());

    // The game can still move on.
    mKernel.SetNextMode(2, false);
    Frame();
    ASSERT_NE(mKernel.GetCurrentMode(), nullptr);
    EXPECT_STREQ(mKernel.GetCurrentMode()->GetName(), "mode2");
}

// A line is written for a mode that was really made: the null answer for 99 leaves none, and
// neither does the frame without a switch. Id 0 is an ordinary id.
TEST_F(znModeSwitchTest, EachModeMadeIsTracedWithItsIdAndName)
{
    TraceFile trace;
    mKernel.mFactory = [&](int id) -> znGameMode*
    { return id == 99 ? nullptr : new FakeMode("mode" + std::to_string(id), mJournal); };
    mKernel.mNextModeId = 99;
    Frame();
    mKernel.SetNextMode(2, false);
    Frame();
    Frame();
    mKernel.SetNextMode(0, false);
    Frame();
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"mode 2 mode2", "mode 0 mode0"}));
}

// 0.25 has an exact binary form, so ten steps sum to 2.5 without rounding.
TEST_F(znModeSwitchTest, PlayTimeSumsFrameTimes)
{
    for (int i = 0; i < 10; i++)
    {
        mKernel.Step(0.25f);
    }
    EXPECT_FLOAT_EQ(mKernel.mPlayTime, 2.5f);
}

} // namespace
