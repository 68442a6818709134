/*
 * Reads and writes the entries in place, four bytes each, in a buffer owned elsewhere.
 */
#include "game/ProfileStatistics.h"

#include <cstring>

#include "game/SaveBytes.h"

namespace
{

bool IsIndex(int index)
{
    return index >= 0 && index < ProfileStatistics::COUNT;
}

} // namespace

int32_t ProfileStatistics::Get(int index) const
{
    return IsIndex(index) ? SaveBytes::ReadInt32(mBytes + index * 4) : 0;
}

void ProfileStatistics::Set(int index, int32_t value)
{
    // A write outside the table is dropped, which protects the neighbouring bytes of the save
    // block.
    if (IsIndex(index))
    {
        SaveBytes::WriteInt32(mBytes + index * 4, value);
    }
}

void ProfileStatistics::Add(int index, int32_t amount)
{
    Set(index, SaveBytes::AddClamped(Get(index), amount));
}

float ProfileStatistics::GetPlayTime() const
{
    // Entry 1 sits at byte 4 and holds a float; Get(1) would return its bits as an integer.
    return SaveBytes::ReadSeconds(mBytes + PLAY_TIME * 4);
}

void ProfileStatistics::SetPlayTime(float seconds)
{
    SaveBytes::WriteFloat(mBytes + PLAY_TIME * 4, seconds);
}

void ProfileStatistics::Clear()
{
    memset(mBytes, 0, SIZE);
}
