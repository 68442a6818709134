#pragma once
// The one process-wide clock behind the tick count, the counter and
// sleeping; tests swap in a clock they move by hand.

#include "platform/win32/Clock.h"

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
