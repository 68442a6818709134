#pragma once
// Everything the game remembers between runs, as the one 4332-byte block the
// kernel reads from and writes to save.dat: three profiles, the current one,
// the total play time, the local and online hi-score tables and four option
// flags. The block is the file: every field is read and written byte by
// byte, little-endian, and bytes no field uses are kept as loaded. Any bytes
// may have been loaded, so the accessors keep what they give in range.

#include <cstdint>

#include "game/HighScoreTable.h"
#include "game/PlayerProfile.h"

class ProfileStore
{
public:
    static constexpr int32_t SIZE = 4332;
    static constexpr int PROFILES = 3;

    // The option flags, in block order.
    static constexpr int MUSIC = 0;
    static constexpr int SOUND_EFFECTS = 1;
    static constexpr int HINTS = 2;
    static constexpr int FULL_SCREEN = 3;
    static constexpr int OPTIONS = 4;

    // A reset store: zeros but music, sound effects and hints on.
    ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // For znModuleManager::EnableSaving, with SIZE.
    uint8_t* GetBlock() { return mBytes; }
    const uint8_t* GetBlock() const { return mBytes; }

    // An index outside 0 to 2 is held to the nearest profile.
    PlayerProfile GetProfile(int index);
    // 0 when the block holds an index outside 0 to 2.
    int GetCurrentProfileIndex() const;
    void SetCurrentProfileIndex(int index);
    PlayerProfile GetCurrentProfile();
    // Seconds over all profiles; what is not a time reads as 0.
    float GetPlayTime() const;
    void SetPlayTime(float seconds);
    HighScoreTable GetLocalScores();
    HighScoreTable GetOnlineScores();
    // False for an option outside the four.
    bool IsOptionOn(int option) const;
    void SetOption(int option, bool on);

private:
    void Reset();

    uint8_t mBytes[SIZE];
};
