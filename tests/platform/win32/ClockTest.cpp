/*
 * Tests the Win32 time calls first on the system clock and then on a fake one that a scope object
 * installs in its place. The fake clock keeps one time in microseconds, from which the tick count,
 * timeGetTime and the performance counter are derived, and Sleep advances it. It is shared by the
 * whole process, so worker threads move the same time, and destroying the scope brings back the
 * clock that was current before.
 */
#include "platform/win32/Clock.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/win32/internal/Clock.h"
#include "tests/support/FakeClock.h"

namespace
{

TEST(SystemClock, CounterAndTickCountMoveForwardAndCallsRejectNull)
{
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // The system counter counts nanoseconds, so the 1 ms sleep below must add at least 1000000.
    EXPECT_EQ(frequency.QuadPart, 1000000000);

    LARGE_INTEGER first;
    LARGE_INTEGER second;
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    const DWORD ticks = GetTickCount();
    Sleep(1);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_GE(second.QuadPart - first.QuadPart, 1000000); // slept at least 1 ms
    // Subtracting in 32 bits keeps the difference right even if the tick count wraps between the
    // two reads.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - ticks), 1u);

    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

// A thread still reading the time while the process exits (SDL ends the
// program on a lost display connection while the cursor thread runs) must
// not meet a destroyed clock; the thread sanitizer build sees it if it does.
TEST(SystemClockDeathTest, OutlivesThreadsStillRunningAtExit)
{
    // The pause lets the detached thread get into its loop. std::exit then runs static destructors
    // while that thread is still asking for the time, and exit code 3 shows that the child ended
    // normally.
    EXPECT_EXIT(
        {
            std::thread(
                []
                {
                    for (;;)
                    {
                        timeGetTime();
                    }
                })
                .detach();
            Sleep(20);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(FakeClock, AllViewsOfTimeAgreeAndSleepingMovesThemOn)
{
    Platform::ScopedFakeClock clock;
    EXPECT_EQ(timeGetTime(), 100000u); // not zero: 0 reads as "not started"
    EXPECT_EQ(GetTickCount(), 100000u);
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(frequency.QuadPart, 1000000);
    // The start of 100000 ms times 1000 counts per millisecond, as the fake frequency is one
    // million.
    EXPECT_EQ(counter.QuadPart, 100000000);

    Sleep(15);
    clock.Advance(5);
    clock.AdvanceMicroseconds(999);
    EXPECT_EQ(timeGetTime(), 100020u); // whole milliseconds only
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    // 100000 + 15 + 5 gives 100020 ms, and the 999 microseconds show only here. Advancing by hand
    // moves time without counting as a sleep, hence one call of 15 ms below.
    EXPECT_EQ(counter.QuadPart, 100020999);
    EXPECT_EQ(clock.GetSleepCalls(), 1);
    EXPECT_EQ(clock.GetSleptMs(), 15);
}

TEST(FakeClock, TickCountWrapsAt32Bits)
{
    Platform::ScopedFakeClock clock;
    // The shift is done in 64 bits, since 1 << 32 does not fit an int. Divided by 1000 this is
    // 4294967294 ms, or FFFFFFFE; five more pass 2^32 and leave 3, yet the unsigned difference is
    // still 5.
    clock.SetMicroseconds((LONGLONG(1) << 32) * 1000 - 2000); // 2 ms before the wrap
    const DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFFEu);
    Sleep(5);
    EXPECT_EQ(GetTickCount(), 3u);
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 5u);
}

TEST(FakeClock, ScopesNestAndRestoreThePreviousClock)
{
    EXPECT_EQ(&Platform::CurrentClock(), &Platform::SystemClock());
    {
        Platform::ScopedFakeClock outer(5000);
        {
            Platform::ScopedFakeClock inner(7000);
            // Compared by address, as the scope object is itself the current clock.
            EXPECT_EQ(&Platform::CurrentClock(), &inner);
            EXPECT_EQ(GetTickCount(), 7000u);
        }
        EXPECT_EQ(&Platform::CurrentClock(), &outer);
        EXPECT_EQ(GetTickCount(), 5000u);
    }
    EXPECT_EQ(&Platform::CurrentClock(), &Platform::SystemClock());
}

TEST(FakeClock, SleepsFromManyThreadsAreAllCounted)
{
    Platform::ScopedFakeClock clock;
    const int kThreads = 8;
    const int kSleeps = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < kSleeps; i++)
                {
                    Sleep(1);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        // Joining first makes the totals final: 8 threads of 1000 sleeps give 8000 calls and a
        // tick count of 108000. An update that was not atomic could lose some of them.
        thread.join();
    }
    EXPECT_EQ(clock.GetSleepCalls(), kThreads * kSleeps);
    EXPECT_EQ(GetTickCount(), 100000u + kThreads * kSleeps);
}

} // namespace
