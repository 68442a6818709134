/*
 * Copies an award's win time between a SYSTEMTIME and the record's bytes, one 16-bit field at a
 * time, so the stored order follows TIME_FIELDS.
 */
#include "game/AwardRecord.h"

#include "game/SaveBytes.h"

namespace
{

// Skips the won flag and the unused byte; eight two-byte fields from here end at 2 + 16 = 18, the
// record's SIZE.
constexpr int TIME = 2;

// The calendar fields in the order the block keeps them.
WORD SYSTEMTIME::*const TIME_FIELDS[] = {
    &SYSTEMTIME::wYear, &SYSTEMTIME::wMonth,  &SYSTEMTIME::wDayOfWeek, &SYSTEMTIME::wDay,
    &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond,    &SYSTEMTIME::wMilliseconds,
};

} // namespace

SYSTEMTIME AwardRecord::GetTime() const
{
    SYSTEMTIME time = {};
    for (int i = 0; i < 8; ++i)
    {
        time.*TIME_FIELDS[i] = SaveBytes::ReadUint16(mBytes + TIME + 2 * i);
    }
    return time;
}

void AwardRecord::SetTime(const SYSTEMTIME& time)
{
    for (int i = 0; i < 8; ++i)
    {
        SaveBytes::WriteUint16(mBytes + TIME + 2 * i, time.*TIME_FIELDS[i]);
    }
}
