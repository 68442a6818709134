/*
 * Runs the timer, the named records, the CPU clock measurement and the nesting counter on clocks
 * the tests control, so every expected duration is an exact number. The stamp functions read
 * whichever clock is installed, so moving a fake clock moves the counter and the stamps together.
 * The clock, the stamp source, the records and the nesting counter outlive a single test, so tests
 * that replace the clock or the stamp source put them back before they end. A stamp source has to
 * be installed before the CPU frequency is measured, because the result converts stamps to time.
 */
#include "framework/app/PerfTimer.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/win32/Thread.h"
#include "platform/win32/internal/Clock.h"
#include "tests/support/FakeClock.h"

namespace
{

// Time-stamp counter values taken from the installed clock, so the fake clock
// drives both the counter and the stamps: one stamp tick per microsecond.
uint64_t ClockStamp()
{
    return static_cast<uint64_t>(Platform::CurrentClock().Counter());
}

uint64_t TripleClockStamp()
{
    // Stamps run three times as fast as the counter, so a calibration that merely returned the
    // counter's frequency would give 1000000 instead of 3000000.
    return static_cast<uint64_t>(Platform::CurrentClock().Counter()) * 3;
}

// A clock that never moves, not even when slept on.
class FrozenClock : public Platform::Clock
{
public:
    DWORD Milliseconds() override { return 1; }
    LONGLONG Counter() override { return 1000; }
    LONGLONG Frequency() override { return 1000000; }
    // Waiting for the counter to move never ends under this clock, so the calibration has to limit
    // its own waiting.
    void Sleep(DWORD) override {}
};

TEST(PerfTimer, MeasuresCounterTimeInMilliseconds)
{
    Platform::ScopedFakeClock clock;
    Tern::PerfTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0); // never started

    timer.Start();
    clock.AdvanceMicroseconds(1500);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 1.5); // read while running
    clock.Advance(248);
    timer.Stop();
    clock.Advance(1000);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 249.5); // frozen once stopped
    // A second stop must not take a new end time: that would add the 1000 ms that passed since the
    // first one and give 1249.5.
    timer.Stop();
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 249.5);
}

class PerfRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tern::SetPerfStampSource(ClockStamp);
        // Measured once here, under the fake clock: a microsecond per tick.
        ASSERT_EQ(Tern::GetCpuFrequency(), 1000000);
        // An absolute time, so the records start from the same point however far the measurement
        // above moved the clock.
        mClock.SetMicroseconds(50000000);
    }

    void TearDown() override
    {
        // Passing true leaves recording off, so later tests do not inherit a running recording.
        // The fake clock is still installed here, since members are destroyed after TearDown.
        Tern::StartPerfRecords(true);
        Tern::SetPerfStampSource(nullptr);
    }

    Platform::ScopedFakeClock mClock;
};

TEST_F(PerfRecordsTest, ReportsTotalsSharesAndNestedRecords)
{
    Tern::StartPerfRecords();
    EXPECT_TRUE(Tern::IsPerfRecording());
    // Update runs from 0 to 3 ms. The inner pair adds a call but no time, hence 2 calls, 3.00 in
    // total, an average of 1.50 and a longest of 3.00.
    Tern::PerfRecordStart("Update");
    mClock.Advance(1);
    Tern::PerfRecordStart("Update"); // nested: counted, not timed separately
    mClock.Advance(1);
    Tern::PerfRecordStop("Update");
    mClock.Advance(1);
    Tern::PerfRecordStop("Update");
    Tern::PerfRecordStop("Never"); // no record: ignored
    Tern::PerfRecordStart("Draw");
    mClock.Advance(4);
    Tern::PerfRecordStop("Draw");
    Tern::PerfRecordStart("Draw");
    mClock.Advance(1);
    Tern::PerfRecordStop("Draw");
    mClock.Advance(2);
    Tern::StopPerfRecords();
    EXPECT_FALSE(Tern::IsPerfRecording());

    // Shares are taken of the whole recording: 3 + 4 + 1 + 2 = 10 ms, so Draw has 5/10 and Update
    // 3/10. The last 2 ms belong to no record, so the shares do not add up to 100.
    const std::string expected = "Total Time: 10.00\n"
                                 "Draw (2 calls, %50.00 time): 5.00 (2.50 avg, 4.00 longest)\n"
                                 "Update (2 calls, %30.00 time): 3.00 (1.50 avg, 3.00 longest)\n";
    EXPECT_EQ(Tern::GetPerfResults(), expected);

    // Stopping again must not convert the records a second time.
    Tern::StopPerfRecords();
    EXPECT_NE(Tern::GetPerfResults().find("Draw (2 calls, %50.00 time): 5.00 (2.50 avg, 4.00 longest)\n"),
              std::string::npos);
}

TEST_F(PerfRecordsTest, UnmatchedStopDoesNotBreakLaterTiming)
{
    Tern::StartPerfRecords();
    Tern::PerfRecordStart("Load");
    mClock.Advance(2);
    Tern::PerfRecordStop("Load");
    // The extra stop must leave the nesting depth at zero. Below zero, the next start would not
    // count as the outermost one and its 3 ms would be lost.
    Tern::PerfRecordStop("Load"); // one stop too many
    Tern::PerfRecordStart("Load");
    mClock.Advance(3);
    Tern::PerfRecordStop("Load");
    Tern::StopPerfRecords();
    EXPECT_EQ(Tern::GetPerfResults(), "Total Time: 5.00\n"
                                      "Load (2 calls, %100.00 time): 5.00 (2.50 avg, 3.00 longest)\n");
}

TEST_F(PerfRecordsTest, EmptyRecordingReportsZeroNotNaN)
{
    Tern::StartPerfRecords();
    Tern::PerfRecordStart("Idle");
    Tern::PerfRecordStop("Idle");
    Tern::StopPerfRecords(); // no time passed at all
    // The share would be 0/0 here, so a zero total needs its own case.
    EXPECT_EQ(Tern::GetPerfResults(), "Total Time: 0.00\n"
                                      "Idle (1 calls, %0.00 time): 0.00 (0.00 avg, 0.00 longest)\n");
}

TEST_F(PerfRecordsTest, MarksAreIgnoredWhileRecordingIsOff)
{
    // With true the total time is still measured, but marks create no records: the result has its
    // 2.00 ms total and no Update line.
    Tern::StartPerfRecords(true);
    EXPECT_FALSE(Tern::IsPerfRecording());
    Tern::PerfRecordStart("Update");
    mClock.Advance(2);
    Tern::PerfRecordStop("Update");
    Tern::StopPerfRecords();
    EXPECT_EQ(Tern::GetPerfResults(), "Total Time: 2.00\n");
}

TEST(CpuClockCalibration, EndsUnderAClockThatOnlyMovesWhenSlept)
{
    Platform::ScopedFakeClock clock;
    Tern::SetPerfStampSource(TripleClockStamp);
    // An unusual priority, so that a calibration which left the thread at any other level would be
    // noticed below.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);

    EXPECT_EQ(Tern::CalibrateCpuClock(), 3000000); // three stamps per microsecond
    // Ten slept milliseconds are 10000 counter ticks and 30000 stamps, which gives the 3000000
    // stamps per second above.
    EXPECT_EQ(clock.GetSleptMs(), 10);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);

    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    Tern::SetPerfStampSource(nullptr);
}

TEST(CpuClockCalibration, GivesUpOnAClockThatNeverMoves)
{
    FrozenClock frozen;
    // The clock is installed by pointer to a local, so it must be taken out again before this
    // function returns. The checks are EXPECTs, which let the restoring lines run even after a
    // failure.
    Platform::SetClock(&frozen);
    Tern::SetPerfStampSource(ClockStamp);

    EXPECT_EQ(Tern::CalibrateCpuClock(), 0);
    EXPECT_EQ(Tern::GetCpuFrequency(), 1); // a failed measurement still divides safely

    Tern::SetPerfStampSource(nullptr);
    Platform::SetClock(nullptr);
}

TEST(NestingCounter, NeverGoesBelowZero)
{
    // The counter keeps its value between calls, so it is first brought down to a known zero.
    while (Tern::UpdateNestingCounter(true) > 0)
    {
    }
    struct Step
    {
        bool leave;
        int result;
    };
    // Leaving at zero stays at zero and leaves no debt: after the two leaves that return 0, the
    // next enter gives 1.
    const Step steps[] = {{true, 0}, {false, 1}, {false, 2}, {true, 1},
                          {true, 0}, {true, 0},  {false, 1}, {true, 0}};
    for (const Step& step : steps)
    {
        EXPECT_EQ(Tern::UpdateNestingCounter(step.leave), step.result);
    }
}

} // namespace
