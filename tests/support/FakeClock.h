#pragma once
// A clock that tests move by hand. Time stands still until the test advances
// it or some code sleeps: Sleep(ms) moves it on by ms and returns at once.
// Safe to read, advance and sleep on from several threads.

#include <atomic>

#include "platform/win32/internal/Clock.h"

namespace Platform
{

class FakeClock : public Clock
{
public:
    // Not zero: code takes a counter of 0 to mean "not started yet".
    static constexpr LONGLONG kDefaultStartMs = 100000;
    static constexpr LONGLONG kFrequency = 1000000; // counter ticks are microseconds

    explicit FakeClock(LONGLONG startMs = kDefaultStartMs);

    DWORD Milliseconds() override;
    LONGLONG Counter() override;
    LONGLONG Frequency() override;
    void Sleep(DWORD ms) override;

    void Advance(LONGLONG ms);
    void AdvanceMicroseconds(LONGLONG us);
    void SetMicroseconds(LONGLONG us);
    LONGLONG GetMicroseconds() const;

    // What Sleep was asked for since construction or ResetSleeps.
    int GetSleepCalls() const;
    LONGLONG GetSleptMs() const;
    void ResetSleeps();

private:
    std::atomic<LONGLONG> mMicroseconds;
    std::atomic<int> mSleepCalls;
    std::atomic<LONGLONG> mSleptMs;
};

// A fake clock installed for the lifetime of the object; the clock that was
// installed before comes back on destruction.
//     Platform::ScopedFakeClock clock;
//     clock.Advance(16);
class ScopedFakeClock : public FakeClock
{
public:
    explicit ScopedFakeClock(LONGLONG startMs = kDefaultStartMs);
    ~ScopedFakeClock() override;

    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

private:
    Clock* mPrevious;
};

} // namespace Platform
