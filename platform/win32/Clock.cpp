/*
 * Answers time queries and sleeps through one replaceable clock. The global functions ask
 * CurrentClock on each call, which returns the clock given to SetClock or, when that is null, the
 * steady system clock. Replacing it therefore changes tick counts, the counter and sleeping
 * together.
 */
#include "platform/win32/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/internal/Clock.h"

namespace Platform
{

namespace
{

class SteadyClock : public Clock
{
public:
    DWORD Milliseconds() override
    {
        // Wraps like the tick count does; unsigned conversion keeps it defined.
        return static_cast<DWORD>(static_cast<ULONGLONG>(Counter() / 1000000));
    }

    // Nanoseconds from a clock that never runs backwards. Milliseconds divides this by 1000000,
    // and Frequency must keep stating the same unit: 1500000000 counts are 1.5 seconds.
    LONGLONG Counter() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    }

    LONGLONG Frequency() override { return 1000000000; }

    void Sleep(DWORD ms) override
    {
        // Zero gives up the rest of the time slice without a timed wait.
        if (ms == 0)
        {
            std::this_thread::yield();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

std::atomic<Clock*> gInstalledClock{nullptr};

} // namespace

Clock& SystemClock()
{
    // Never destroyed: threads still running at exit keep reading it.
    static SteadyClock* const clock = new SteadyClock;
    return *clock;
}

// Stores the bare pointer, so the clock must outlive its use here. Null goes back to the system
// clock.
void SetClock(Clock* clock)
{
    gInstalledClock.store(clock);
}

Clock& CurrentClock()
{
    Clock* const clock = gInstalledClock.load();
    return clock != nullptr ? *clock : SystemClock();
}

} // namespace Platform

DWORD timeGetTime()
{
    return Platform::CurrentClock().Milliseconds();
}

DWORD GetTickCount()
{
    return Platform::CurrentClock().Milliseconds();
}

void Sleep(DWORD ms)
{
    Platform::CurrentClock().Sleep(ms);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (count == nullptr)
    {
        return FALSE;
    }
    count->QuadPart = Platform::CurrentClock().Counter();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr)
    {
        return FALSE;
    }
    frequency->QuadPart = Platform::CurrentClock().Frequency();
    return frequency->QuadPart > 0 ? TRUE : FALSE;
}

// The system timer is already fine-grained here; nothing to change.
UINT timeBeginPeriod(UINT)
{
    return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT)
{
    return TIMERR_NOERROR;
}
