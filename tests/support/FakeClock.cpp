/*
 * Keeps fake time as one atomic count of microseconds from which both the millisecond time and the
 * counter are derived, so the two cannot drift apart. ScopedFakeClock installs such a clock and
 * puts the previous one back.
 */
#include "tests/support/FakeClock.h"

#include <thread>

namespace Platform
{

FakeClock::FakeClock(LONGLONG startMs) : mMicroseconds(startMs * 1000), mSleepCalls(0), mSleptMs(0) {}

DWORD FakeClock::Milliseconds()
{
    // Rounds down, so 1999 microseconds read as 1 ms, and wraps to 32 bits.
    return static_cast<DWORD>(static_cast<ULONGLONG>(mMicroseconds.load() / 1000));
}

LONGLONG FakeClock::Counter()
{
    return mMicroseconds.load();
}

LONGLONG FakeClock::Frequency()
{
    return kFrequency;
}

void FakeClock::Sleep(DWORD ms)
{
    mSleepCalls.fetch_add(1);
    mSleptMs.fetch_add(ms);
    // Widened before multiplying, since a 32-bit product would overflow beyond about 4.29 million
    // ms.
    mMicroseconds.fetch_add(static_cast<LONGLONG>(ms) * 1000);
    // Let other threads run, so a thread polling in a sleep loop cannot starve
    // the one it waits for.
    std::this_thread::yield();
}

void FakeClock::Advance(LONGLONG ms)
{
    mMicroseconds.fetch_add(ms * 1000);
}

void FakeClock::AdvanceMicroseconds(LONGLONG us)
{
    mMicroseconds.fetch_add(us);
}

void FakeClock::SetMicroseconds(LONGLONG us)
{
    mMicroseconds.store(us);
}

LONGLONG FakeClock::GetMicroseconds() const
{
    return mMicroseconds.load();
}

int FakeClock::GetSleepCalls() const
{
    return mSleepCalls.load();
}

LONGLONG FakeClock::GetSleptMs() const
{
    return mSleptMs.load();
}

void FakeClock::ResetSleeps()
{
    mSleepCalls.store(0);
    mSleptMs.store(0);
}

// The current clock is read here, before the body replaces it. Nested clocks must therefore end in
// reverse order.
ScopedFakeClock::ScopedFakeClock(LONGLONG startMs) : FakeClock(startMs), mPrevious(&CurrentClock())
{
    SetClock(this);
}

ScopedFakeClock::~ScopedFakeClock()
{
    SetClock(mPrevious == &SystemClock() ? nullptr : mPrevious);
}

} // namespace Platform
