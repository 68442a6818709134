#pragma once
// Time as the framework asks for it: the millisecond tick count, the
// high-resolution counter and sleeping. Every call goes through one
// process-wide clock, so tests can swap in a clock they move by hand.

#include "platform/win32/Win32Types.h"

constexpr UINT TIMERR_NOERROR = 0;

namespace Platform
{

class Clock
{
public:
    virtual ~Clock() {}

    // Milliseconds since an arbitrary point, wrapping at 2^32.
    virtual DWORD Milliseconds() = 0;
    // The high-resolution counter and its ticks per second.
    virtual LONGLONG Counter() = 0;
    virtual LONGLONG Frequency() = 0;
    virtual void Sleep(DWORD ms) = 0;
};

// The real clock: the monotonic system clock and real sleeping.
Clock& SystemClock();
// Installs a clock for the whole process; null puts the system clock back.
// The caller keeps the clock alive while it is installed.
void SetClock(Clock* clock);
Clock& CurrentClock();

} // namespace Platform

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
