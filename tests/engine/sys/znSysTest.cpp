/*
 * Checks the text helpers, the clock readings, the log and the option lookup of znSys. The timing
 * tests install a fake clock before Init and move it by hand, so that the expected differences are
 * exact numbers and not real elapsed time.
 */
#include "engine/sys/znSys.h"

#include <climits>
#include <gtest/gtest.h>

#include "engine/math/znMath.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"

namespace
{

// The last two digits decide before the last one does: 11 to 13 take "th", and so do 111 and 212,
// but 101 and 1002 do not. Negative numbers go by their size, and INT_MIN, which has no positive
// counterpart in an int, ends in 48.
TEST(znSysTextTest, OrdinalSuffix)
{
    struct Case
    {
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},       {10, "th"},      {11, "th"},
        {12, "th"},  {13, "th"},  {20, "th"},  {21, "st"},      {22, "nd"},      {23, "rd"},
        {101, "st"}, {111, "th"}, {112, "th"}, {113, "th"},     {212, "th"},     {1002, "nd"},
        {0, "th"},   {-1, "st"},  {-12, "th"}, {INT_MIN, "th"}, {INT_MAX, "th"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(znSys::OrdinalSuffix(c.n), c.expected) << c.n;
    }
}

TEST(znSysTextTest, MonthName)
{
    struct Case
    {
        int n;
        const char* expected;
    };
    // Months count from 1; outside 1 to 12 the answer is an empty string, not null.
    const Case cases[] = {{1, "January"}, {2, "February"}, {9, "September"}, {12, "December"},
                          {0, ""},        {13, ""},        {-1, ""},         {INT_MIN, ""}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(znSys::MonthName(c.n), c.expected) << c.n;
    }
}

TEST(znSysTimeTest, FrameDeltaIsZeroFirstThenTheCounterDifference)
{
    Platform::ScopedFakeClock clock;
    znSys sys;
    sys.Init();

    // The first call has no earlier reading to subtract, so it only sets the reference.
    sys.UpdateFrameDelta();
    EXPECT_EQ(sys.GetFrameDelta(), 0.0);
    clock.Advance(16);
    sys.UpdateFrameDelta();
    EXPECT_NEAR(sys.GetFrameDelta(), 0.016, 1e-9);
    clock.AdvanceMicroseconds(2500);
    sys.UpdateFrameDelta();
    EXPECT_NEAR(sys.GetFrameDelta(), 0.0025, 1e-9);
    // The clock has not moved since the last call.
    sys.UpdateFrameDelta();
    EXPECT_EQ(sys.GetFrameDelta(), 0.0);

    // Init starts over: the next frame is a first frame again.
    clock.Advance(500);
    sys.Init();
    sys.UpdateFrameDelta();
    EXPECT_EQ(sys.GetFrameDelta(), 0.0);
}

TEST(znSysTimeTest, InitSeedsTheGameGeneratorFromTheClock)
{
    // Without the seed every run would deal what seed 1 deals.
    znMath::Seed(1);
    // These three numbers are the first draws of the Microsoft C runtime's rand after seed 1. All
    // three have to match before the test fails.
    znSys sys;
    sys.Init();
    const int draws[] = {znMath::Rand(), znMath::Rand(), znMath::Rand()};
    EXPECT_FALSE(draws[0] == 41 && draws[1] == 18467 && draws[2] == 6334);
}

TEST(znSysTimeTest, StopwatchStartsOnFirstRefresh)
{
    Platform::ScopedFakeClock clock;
    znSys sys;
    sys.Init();
    // Time between Init and the first Refresh is not counted.
    clock.Advance(3000);

    sys.Refresh(0.0f);
    EXPECT_EQ(sys.GetTime(), 0.0f);
    clock.Advance(1500);
    sys.Refresh(0.0f);
    EXPECT_FLOAT_EQ(sys.GetTime(), 1.5f);
    clock.Advance(250);
    sys.Refresh(0.0f);
    // Time adds up from the first Refresh: 1.5 + 0.25 seconds.
    EXPECT_FLOAT_EQ(sys.GetTime(), 1.75f);
}

TEST(znSysLogTest, FullLogAppendsAndOptionsAreFoundAnywhere)
{
    TempDir dir(TempDir::Enter::Yes);
    znSys sys;
    sys.FullLog("one\n");
    sys.FullLog("two\n");
    sys.FullLog(nullptr);
    EXPECT_EQ(ReadWholeFile("full_log.log"), "one\ntwo\n");

    EXPECT_FALSE(sys.HasOption("-log"));
    sys.SetCmdLine("game.exe -window -fulllog");
    EXPECT_TRUE(sys.HasOption("-fulllog"));
    // The dash belongs to the search: "-fulllog" ends in "log" but contains no "-log".
    EXPECT_FALSE(sys.HasOption("-log"));
    EXPECT_FALSE(sys.HasOption(nullptr));
}

} // namespace
