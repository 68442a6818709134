/*
 * Turns Unix times into FILETIME ticks of 100 ns, clamped at both ends, and tm fields into a
 * SYSTEMTIME.
 */
#include "platform/win32/internal/FileTimes.h"

#include <algorithm>
#include <cstdint>

namespace Platform
{

FILETIME ToFileTime(const timespec& time)
{
    const int64_t epochOffset = kFileTimeEpochOffset;
    const int64_t ticksPerSecond = kFileTimeTicksPerSecond;
    // Capped first, so that adding the offset cannot overflow int64_t.
    const int64_t unixSeconds = std::min<int64_t>(int64_t(time.tv_sec), INT64_MAX - epochOffset);
    const int64_t seconds = unixSeconds + epochOffset;
    uint64_t ticks = 0;
    // Before 1601 ticks stays 0. Unix time 0 gives 11644473600 seconds here, so 116444736000000000
    // ticks.
    if (seconds >= 0)
    {
        // Leaves a full second of room, so adding tv_nsec / 100, at most 9999999, cannot wrap.
        const uint64_t limit = (UINT64_MAX - ticksPerSecond) / ticksPerSecond;
        const uint64_t whole = std::min<uint64_t>(uint64_t(seconds), limit);
        ticks = whole * ticksPerSecond + uint64_t(time.tv_nsec / 100);
    }
    FILETIME result;
    result.dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    result.dwHighDateTime = DWORD(ticks >> 32);
    return result;
}

void FillSystemTime(const tm& utc, WORD milliseconds, SYSTEMTIME* out)
{
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    out->wYear = WORD(utc.tm_year + 1900);
    out->wMonth = WORD(utc.tm_mon + 1);
    out->wDayOfWeek = WORD(utc.tm_wday);
    out->wDay = WORD(utc.tm_mday);
    out->wHour = WORD(utc.tm_hour);
    out->wMinute = WORD(utc.tm_min);
    out->wSecond = WORD(utc.tm_sec);
    out->wMilliseconds = milliseconds;
}

} // namespace Platform
