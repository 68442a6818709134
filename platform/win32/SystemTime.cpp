#include "platform/win32/SystemTime.h"

#include <ctime>
#include <sys/time.h>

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
    out->wYear = WORD(utc.tm_year + 1900);
    out->wMonth = WORD(utc.tm_mon + 1);
    out->wDayOfWeek = WORD(utc.tm_wday);
    out->wDay = WORD(utc.tm_mday);
    out->wHour = WORD(utc.tm_hour);
    out->wMinute = WORD(utc.tm_min);
    out->wSecond = WORD(utc.tm_sec);
    out->wMilliseconds = WORD(now.tv_usec / 1000);
}
