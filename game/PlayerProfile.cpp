/*
 * Reads and writes one profile in place through a pointer to bytes it does not own, so copies of
 * the object share the same profile. Statistics, progress and awards are handed out as views on
 * those bytes, and writing through a view changes the profile even though the getter is const.
 */
#include "game/PlayerProfile.h"

#include <algorithm>
#include <cstring>

namespace
{

// Byte offsets within the record: the statistics start at 20 and take 100 bytes, so progress
// starts at 120.
constexpr int NAME = 0;
constexpr int FLAG = 16;
constexpr int STATISTICS = 20;
constexpr int PROGRESS = 120;
constexpr int UNENDING_TIME = 920;
constexpr int BEST_QUICK_SCORE = 924;
constexpr int AWARD_RECORDS = 928;

} // namespace

void PlayerProfile::GetName(char (&out)[SaveBytes::NAME_SIZE + 1]) const
{
    SaveBytes::ReadName(mBytes + NAME, out);
}

void PlayerProfile::SetName(const char* name)
{
    // Null is stored as the empty name, which also marks the profile unused.
    SaveBytes::WriteName(mBytes + NAME, name != nullptr ? name : "");
}

uint8_t PlayerProfile::GetFlag() const
{
    return mBytes[FLAG];
}

void PlayerProfile::SetFlag(uint8_t flag)
{
    mBytes[FLAG] = flag;
}

ProfileStatistics PlayerProfile::GetStatistics() const
{
    return ProfileStatistics(mBytes + STATISTICS);
}

LevelProgressTable PlayerProfile::GetProgress() const
{
    return LevelProgressTable(mBytes + PROGRESS, GetStatistics());
}

float PlayerProfile::GetUnendingTime() const
{
    return SaveBytes::ReadSeconds(mBytes + UNENDING_TIME);
}

void PlayerProfile::SetUnendingTime(float seconds)
{
    SaveBytes::WriteFloat(mBytes + UNENDING_TIME, seconds);
}

int32_t PlayerProfile::GetBestQuickScore() const
{
    return SaveBytes::ReadInt32(mBytes + BEST_QUICK_SCORE);
}

void PlayerProfile::SetBestQuickScore(int32_t score)
{
    SaveBytes::WriteInt32(mBytes + BEST_QUICK_SCORE, score);
}

AwardRecord PlayerProfile::GetAward(int index) const
{
    // Index -1 gives award 0 and 20 gives award 17, so the view never starts outside the award
    // records.
    return AwardRecord(mBytes + AWARD_RECORDS + std::clamp(index, 0, AWARDS - 1) * AwardRecord::SIZE);
}

void PlayerProfile::Reset()
{
    GetStatistics().Clear();
    GetProgress().Clear();
    for (int i = 0; i < AWARDS; ++i)
    {
        GetAward(i).SetWon(false);
    }
    SetFlag(0);
    // IsUsed tests just this byte, so one zero is enough to free the profile.
    mBytes[NAME] = 0;
    SetUnendingTime(0.0f);
    SetBestQuickScore(0);
}

void PlayerProfile::CopyFrom(const PlayerProfile& other)
{
    // Copies the bytes, not the pointer; memmove also allows a profile to be copied onto itself.
    std::memmove(mBytes, other.mBytes, SIZE);
}
