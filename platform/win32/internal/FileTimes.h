#pragma once
// The file times stat reports, as the FILETIME records the file calls give,
// and the calendar record both the clock and the file times are read in.

#include <cstdint>
#include <ctime>

#include "platform/win32/FileSystem.h"
#include "platform/win32/SystemTime.h"

namespace Platform
{

// Seconds from 1601, where file times start, to 1970.
constexpr int64_t kFileTimeEpochOffset = 11644473600LL;
constexpr int64_t kFileTimeTicksPerSecond = 10000000LL;

// Dates no FILETIME can hold are clamped; dates before 1601 read as 1601.
FILETIME ToFileTime(const timespec& time);

// A broken-down UTC time as the calendar record.
void FillSystemTime(const tm& utc, WORD milliseconds, SYSTEMTIME* out);

} // namespace Platform
