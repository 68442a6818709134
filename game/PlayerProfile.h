#pragma once
// One of the three player profiles in the save block: its name (an empty
// name marks an unused profile), a flag, the statistics, the level progress,
// the unending play time, the best quick-game score and the awards.

#include <cstdint>

#include "game/AwardRecord.h"
#include "game/LevelProgressTable.h"
#include "game/ProfileStatistics.h"
#include "game/SaveBytes.h"

class PlayerProfile
{
public:
    static constexpr int SIZE = 1252;
    // Index kind * GRADES + grade.
    static constexpr int AWARD_KINDS = 6;
    static constexpr int GRADES = 3;
    static constexpr int AWARDS = AWARD_KINDS * GRADES;

    explicit PlayerProfile(uint8_t* bytes) : mBytes(bytes) {}

    bool IsUsed() const { return mBytes[0] != 0; }
    void GetName(char (&out)[SaveBytes::NAME_SIZE + 1]) const;
    void SetName(const char* name);
    uint8_t GetFlag() const;
    void SetFlag(uint8_t flag);
    ProfileStatistics GetStatistics() const;
    LevelProgressTable GetProgress() const;
    // Seconds; what is not a time reads as 0.
    float GetUnendingTime() const;
    void SetUnendingTime(float seconds);
    int32_t GetBestQuickScore() const;
    void SetBestQuickScore(int32_t score);
    // An index outside the awards is held to the nearest one.
    AwardRecord GetAward(int index) const;

    // Every byte of the other profile.
    void CopyFrom(const PlayerProfile& other);

    // Statistics, progress and award flags cleared, unused; the rest of the
    // name, the award times and the unused bytes stay.
    void Reset();

private:
    uint8_t* mBytes;
};
