/*
 * Checks the kernel's frame: who is called, in which order, and when the chain stops. Refresh and
 * Draw go through the modules, then the kernel's own Step or DrawOverlay, then the active list,
 * the managers and last the current mode; a false answer from a module, an active entry or a
 * manager ends the pass. Init and Term cover modules and managers, with Term running backwards.
 * The fakes share one journal, which a test clears before the calls it wants to compare. The
 * remaining tests cover the limits of registration, the global kernel pointer and the call log.
 */
#include <gtest/gtest.h>
#include <memory>
#include <regex>

#include "engine/kernel/znModuleManager.h"
#include "engine/sys/znSys.h"
#include "tests/engine/kernel/KernelFakes.h"
#include "tests/support/TempDir.h"

namespace
{

// Two modules, one active mode, one manager and a current mode, all writing
// into one journal.
class znModuleManagerFrameTest : public ::testing::Test
{
protected:
    // The current mode is made through the ordinary switch, with id 7 and so the name "mode7". The
    // active mode is added afterwards and has not been initialised, so "a1.Init" shows up only in
    // a test that asks for it.
    void SetUp() override
    {
        mKernel.AddModule(&mModule1);
        mKernel.AddModule(&mModule2);
        mKernel.AddManager(&mManager);
        mKernel.mNextModeId = 7;
        mKernel.SwitchModeIfDone();
        mKernel.AddActiveMode(&mActive);
        // Drops what the setup wrote, so the journals compared below start with the test's own
        // calls.
        mJournal.clear();
    }
    void TearDown() override
    {
        // The active mode is the test's; only the current mode is the kernel's.
        mKernel.TermActiveModes();
        mKernel.TerminateMode();
    }

    // Comes first so that it is destroyed last: the kernel and the fakes hold references to it,
    // and the active mode writes to it from its destructor.
    Journal mJournal;
    TestKernel mKernel{mJournal};
    FakeModule mModule1{"m1", mJournal};
    FakeModule mModule2{"m2", mJournal};
    FakeManager mManager{"g1", mJournal};
    FakeMode mActive{"a1", mJournal};
};

TEST_F(znModuleManagerFrameTest, RefreshAndDrawRunInFrameOrder)
{
    EXPECT_TRUE(mKernel.Refresh(0.02f));
    EXPECT_EQ(mJournal, (Journal{"m1.Refresh", "m2.Refresh", "kernel.Step", "a1.Refresh", "g1.Refresh",
                                 "mode7.Refresh"}));
    // The frame time is handed on unchanged, to later modules as well.
    EXPECT_FLOAT_EQ(mModule2.mLastDt, 0.02f);
    EXPECT_FLOAT_EQ(mKernel.mPlayTime, 0.02f);

    mJournal.clear();
    EXPECT_TRUE(mKernel.Draw());
    EXPECT_EQ(mJournal,
              (Journal{"m1.Draw", "m2.Draw", "kernel.DrawOverlay", "a1.Draw", "g1.Draw", "mode7.Draw"}));
}

// In each row one object answers false, and the journal must end with that object. A false from a
// module also keeps Step from running, so play time stands still in that frame.
TEST_F(znModuleManagerFrameTest, FalseEndsTheFrameChainButNotTheNextFrame)
{
    struct Case
    {
        const char* who;
        Journal refresh;
        Journal draw;
    };
    const Case cases[] = {
        {"m1", {"m1.Refresh"}, {"m1.Draw"}},
        {"m2", {"m1.Refresh", "m2.Refresh"}, {"m1.Draw", "m2.Draw"}},
        {"a1",
         {"m1.Refresh", "m2.Refresh", "kernel.Step", "a1.Refresh"},
         {"m1.Draw", "m2.Draw", "kernel.DrawOverlay", "a1.Draw"}},
        {"g1",
         {"m1.Refresh", "m2.Refresh", "kernel.Step", "a1.Refresh", "g1.Refresh"},
         {"m1.Draw", "m2.Draw", "kernel.DrawOverlay", "a1.Draw", "g1.Draw"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.who);
        // Points at the answers of the object named in the row, so the same code can set them to
        // false and back.
        FakeResults* results = nullptr;
        const std::string who = c.who;
        if (who == "m1")
        {
            results = &mModule1.mResults;
        }
        else if (who == "m2")
        {
            results = &mModule2.mResults;
        }
        else if (who == "a1")
        {
            results = &mActive.mResults;
        }
        else
        {
            results = &mManager.mResults;
        }
        results->refresh = false;
        results->draw = false;
        mJournal.clear();
        EXPECT_FALSE(mKernel.Refresh(0.01f));
        EXPECT_EQ(mJournal, c.refresh);
        mJournal.clear();
        EXPECT_FALSE(mKernel.Draw());
        EXPECT_EQ(mJournal, c.draw);

        *results = FakeResults();
        // With the answers reset the chain reaches the current mode again: the kernel does not
        // remember an earlier false.
        mJournal.clear();
        EXPECT_TRUE(mKernel.Refresh(0.01f));
        EXPECT_EQ(mJournal.back(), "mode7.Refresh");
    }
}

TEST_F(znModuleManagerFrameTest, CurrentModeResultIsIgnored)
{
    znGameMode* const current = mKernel.GetCurrentMode();
    ASSERT_NE(current, nullptr);
    // The cast holds because the test kernel makes a FakeMode when no factory is set. Init stays
    // true, Refresh and Draw answer false.
    static_cast<FakeMode*>(current)->mResults = FakeResults{true, false, false};
    EXPECT_TRUE(mKernel.Refresh(0.01f));
    EXPECT_TRUE(mKernel.Draw());
}

// Init goes through modules and then managers, and leaves the active and current modes alone. When
// m2 fails, g1 is not reached.
TEST_F(znModuleManagerFrameTest, InitStopsAtFirstFalseAndTermRunsBackwards)
{
    EXPECT_TRUE(mKernel.Init());
    EXPECT_EQ(mJournal, (Journal{"m1.Init", "m2.Init", "g1.Init"}));

    mJournal.clear();
    mModule2.mResults.init = false;
    EXPECT_FALSE(mKernel.Init());
    EXPECT_EQ(mJournal, (Journal{"m1.Init", "m2.Init"}));

    mJournal.clear();
    // Term visits the whole list although the last Init stopped at m2. The fake modules answer
    // false to Term, yet the pass goes on and returns true. Resources are freed last, when no
    // module or manager needs them any more.
    EXPECT_TRUE(mKernel.Term());
    EXPECT_EQ(mJournal, (Journal{"g1.Term", "m2.Term", "m1.Term", "kernel.FreeResources"}));
}

// A mode may push the game's managers: they run in the active list's place,
// keep its order and are terminated (not deleted) with it.
TEST_F(znModuleManagerFrameTest, PushedManagersRunWithTheActiveModes)
{
    FakeManager pushed{"p1", mJournal};
    // PushActive is static and reaches this kernel through the global pointer. The manager lands
    // behind a1, at index 1.
    ASSERT_TRUE(znGameObject::PushActive(&pushed));
    ASSERT_EQ(mKernel.GetActiveMode(1), &pushed);

    EXPECT_TRUE(mKernel.InitActiveModes());
    EXPECT_TRUE(mKernel.Refresh(0.02f));
    EXPECT_TRUE(mKernel.Draw());
    EXPECT_EQ(mJournal,
              (Journal{"a1.Init", "p1.Init", "m1.Refresh", "m2.Refresh", "kernel.Step", "a1.Refresh",
                       "p1.Refresh", "g1.Refresh", "mode7.Refresh", "m1.Draw", "m2.Draw",
                       "kernel.DrawOverlay", "a1.Draw", "p1.Draw", "g1.Draw", "mode7.Draw"}));

    mJournal.clear();
    // A pushed manager can end the frame like an active mode: g1 and the current mode are not
    // reached.
    pushed.mResults.refresh = false;
    EXPECT_FALSE(mKernel.Refresh(0.02f));
    EXPECT_EQ(mJournal.back(), "p1.Refresh");

    mJournal.clear();
    // Runs backwards and empties the list. The manager is a local of this test, so the kernel must
    // have dropped it before the test returns.
    EXPECT_TRUE(mKernel.TermActiveModes());
    EXPECT_EQ(mJournal, (Journal{"p1.Term", "a1.Term"}));
    EXPECT_EQ(mKernel.GetActiveModeCount(), 0);
}

TEST(znModuleManagerRegistrationTest, CapacitiesBoundRegistration)
{
    Journal journal;
    TestKernel kernel(journal);
    std::vector<std::unique_ptr<FakeModule>> modules;
    std::vector<std::unique_ptr<FakeManager>> managers;
    std::vector<std::unique_ptr<FakeMode>> modes;
    // Twenty is more than each capacity, so all three lists fill up and then refuse. With a
    // capacity of N, indexes 0 to N - 1 are accepted and N is the first to be turned away.
    for (int i = 0; i < 20; i++)
    {
        modules.push_back(std::make_unique<FakeModule>("m", journal));
        managers.push_back(std::make_unique<FakeManager>("g", journal));
        modes.push_back(std::make_unique<FakeMode>("a", journal));
        EXPECT_EQ(kernel.AddModule(modules.back().get()), i < znModuleManager::MAX_MODULES);
        EXPECT_EQ(kernel.AddManager(managers.back().get()), i < znModuleManager::MAX_MANAGERS);
        EXPECT_EQ(znGameMode::PushActive(modes.back().get()), i < znModuleManager::MAX_ACTIVE_MODES);
    }
    EXPECT_EQ(kernel.GetModuleCount(), znModuleManager::MAX_MODULES);
    EXPECT_EQ(kernel.GetManagerCount(), znModuleManager::MAX_MANAGERS);
    EXPECT_EQ(kernel.GetActiveModeCount(), znModuleManager::MAX_ACTIVE_MODES);
    EXPECT_FALSE(kernel.AddModule(nullptr));
    // Empties the active list while its modes still exist; the vectors own them, and the kernel
    // does not delete them.
    kernel.TermActiveModes();
    EXPECT_EQ(kernel.GetActiveModeCount(), 0);
}

// The constructor sets the global pointer and the destructor clears it. After that PushActive has
// no kernel to add to and answers false.
TEST(znModuleManagerRegistrationTest, GlobalPointerFollowsTheKernelsLife)
{
    Journal journal;
    {
        TestKernel kernel(journal);
        EXPECT_EQ(gModuleManager, &kernel);
    }
    EXPECT_EQ(gModuleManager, nullptr);
    FakeMode mode("a", journal);
    EXPECT_FALSE(znGameMode::PushActive(&mode));
}

// The flag starts at 0 and the result tells whether the value changed: 0 to 0 is false, 0 to 3
// true, 3 to 3 false, 3 to 0 true.
TEST(znModuleManagerRegistrationTest, SetFlagReportsChange)
{
    Journal journal;
    TestKernel kernel(journal);
    EXPECT_FALSE(kernel.SetFlag(0));
    EXPECT_TRUE(kernel.SetFlag(3));
    EXPECT_FALSE(kernel.SetFlag(3));
    EXPECT_TRUE(kernel.SetFlag(0));
}

class znModuleManagerTraceTest : public znModuleManagerFrameTest
{
protected:
    void TearDown() override
    {
        znModuleManagerFrameTest::TearDown();
        // The command line belongs to a global that outlives the test, so "-fulllog" would
        // otherwise still be set for the tests that follow.
        gSys.SetCmdLine(nullptr);
    }

    // Makes a temporary folder the working folder, since the log is written under a relative name.
    TempDir mDir{TempDir::Enter::Yes};
};

TEST_F(znModuleManagerTraceTest, FullLogWritesTheDateAndALinePerCall)
{
    gSys.SetCmdLine("-fulllog");
    // Reads the option from the command line and already writes the header, before any frame has
    // run.
    mKernel.ReadVersion();
    ASSERT_TRUE(mKernel.mFullLog);
    const std::string header = ReadWholeFile("full_log.log");
    // A pattern, because date and time differ on each run. It fixes the digit counts, the
    // separators and the space before the line end.
    EXPECT_TRUE(std::regex_match(
        header, std::regex("=========================== \\d\\d/\\d\\d/\\d{4} at \\d\\d:\\d\\d:\\d\\d \n")))
        << header;

    mKernel.Refresh(0.01f);
    mKernel.Draw();
    mKernel.Refresh(0.01f);
    // Only registered objects and modes get a line; the kernel's own step and overlay do not.
    // Lines are appended with nothing between the frames.
    const std::string frame = "m1::Refresh\nm2::Refresh\na1::Refresh\ng1::Refresh\nmode7::Refresh\n"
                              "m1::Draw\nm2::Draw\na1::Draw\ng1::Draw\nmode7::Draw\n";
    const std::string secondRefresh = "m1::Refresh\nm2::Refresh\na1::Refresh\ng1::Refresh\nmode7::Refresh\n";
    EXPECT_EQ(ReadWholeFile("full_log.log"), header + frame + secondRefresh);
}

// "-log" contains part of the other option but must not switch the full log on.
TEST_F(znModuleManagerTraceTest, NoTraceWithoutTheOptionAndLongNamesAreCut)
{
    gSys.SetCmdLine("-log");
    mKernel.ReadVersion();
    mKernel.Refresh(0.01f);
    EXPECT_FALSE(std::filesystem::exists("full_log.log"));

    gSys.SetCmdLine("-fulllog");
    mKernel.ReadVersion();
    // Removes the header just written, so the file will hold nothing but the line under test.
    std::filesystem::remove("full_log.log");
    const std::string longName(150, 'n');
    FakeModule wordy(longName, mJournal);
    TestKernel kernel(mJournal);
    // Set by hand instead of through ReadVersion, which would write a header again.
    kernel.mFullLog = true;
    kernel.AddModule(&wordy);
    // The full line would be 150 letters, "::Init" and a line end. The cut at 99 characters falls
    // inside the name, so the call is lost from the line as well.
    kernel.Init();
    // 99 characters and the terminator: the line end is cut off too.
    EXPECT_EQ(ReadWholeFile("full_log.log"), std::string(99, 'n'));
}

} // namespace
