/*
 * Holds the whole save block as one byte array and gives access to its parts at fixed offsets.
 * Profiles and score tables are returned as small objects pointing into the array, so they are
 * valid only while the store lives and their changes land in it directly. Single values are
 * range-checked or converted when read.
 */
#include "game/ProfileStore.h"

#include <algorithm>
#include <cstring>

#include "game/SaveBytes.h"

namespace
{

// Byte offsets in the block: three profiles of 1252 bytes from 4 on end at 3760, where the current
// profile's index follows.
constexpr int RESERVED = 0;
constexpr int PROFILE_RECORDS = 4;
constexpr int CURRENT_PROFILE = 3760;
constexpr int PLAY_TIME = 3764;
constexpr int LOCAL_SCORES = 3768;
constexpr int ONLINE_SCORES = 4048;
constexpr int OPTION_FLAGS = 4328;

// What a reset sets each option to.
const bool OPTION_DEFAULTS[ProfileStore::OPTIONS] = {true, true, true, false};

bool IsOption(int option)
{
    return option >= 0 && option < ProfileStore::OPTIONS;
}

} // namespace

ProfileStore::ProfileStore()
{
    // Reset leaves some profile bytes untouched, so a new store is zeroed first to give them a
    // defined value.
    memset(mBytes, 0, SIZE);
    Reset();
}

void ProfileStore::Reset()
{
    for (int i = 0; i < PROFILES; ++i)
    {
        GetProfile(i).Reset();
    }
    SetCurrentProfileIndex(0);
    SetPlayTime(0.0f);
    GetLocalScores().Clear();
    GetOnlineScores().Clear();
    for (int option = 0; option < OPTIONS; ++option)
    {
        SetOption(option, OPTION_DEFAULTS[option]);
    }
    SaveBytes::WriteInt32(mBytes + RESERVED, 0);
}

PlayerProfile ProfileStore::GetProfile(int index)
{
    // An index past the end gives the last profile, a negative one the first.
    return PlayerProfile(mBytes + PROFILE_RECORDS + std::clamp(index, 0, PROFILES - 1) * PlayerProfile::SIZE);
}

int ProfileStore::GetCurrentProfileIndex() const
{
    const int32_t index = SaveBytes::ReadInt32(mBytes + CURRENT_PROFILE);
    // The setter stores its index unchecked, so the check is made here: a stored 7 reads as
    // profile 0, not as the nearest one.
    return index >= 0 && index < PROFILES ? index : 0;
}

void ProfileStore::SetCurrentProfileIndex(int index)
{
    SaveBytes::WriteInt32(mBytes + CURRENT_PROFILE, index);
}

PlayerProfile ProfileStore::GetCurrentProfile()
{
    return GetProfile(GetCurrentProfileIndex());
}

float ProfileStore::GetPlayTime() const
{
    return SaveBytes::ReadSeconds(mBytes + PLAY_TIME);
}

void ProfileStore::SetPlayTime(float seconds)
{
    SaveBytes::WriteFloat(mBytes + PLAY_TIME, seconds);
}

HighScoreTable ProfileStore::GetLocalScores()
{
    return HighScoreTable(mBytes + LOCAL_SCORES);
}

HighScoreTable ProfileStore::GetOnlineScores()
{
    return HighScoreTable(mBytes + ONLINE_SCORES);
}

bool ProfileStore::IsOptionOn(int option) const
{
    // The range test guards the array access. Any nonzero byte counts as on, though SetOption
    // writes only 1 or 0.
    return IsOption(option) && mBytes[OPTION_FLAGS + option] != 0;
}

void ProfileStore::SetOption(int option, bool on)
{
    if (IsOption(option))
    {
        mBytes[OPTION_FLAGS + option] = on ? 1 : 0;
    }
}
