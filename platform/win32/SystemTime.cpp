/*
 * Fills a calendar record with the current UTC time, cutting microseconds to whole milliseconds:
 * 999999 becomes 999. A null record is ignored.
 */
#include "platform/win32/SystemTime.h"

#include <ctime>
#include <sys/time.h>

#include "platform/win32/internal/FileTimes.h"

void GetSystemTime(SYSTEMTIME* out)
{
    if (out == nullptr)
    {
        return;
    }
    timeval now = {};
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    tm utc = {};
    gmtime_r(&seconds, &utc);
    Platform::FillSystemTime(utc, WORD(now.tv_usec / 1000), out);
}
