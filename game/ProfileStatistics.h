#pragma once
// One profile's statistics in the save block: 25 int32 values, of which
// entry 1 is the play time as a float. Fields 4-24 are counted by the match
// and combo manager.

#include <cstdint>

class ProfileStatistics
{
public:
    static constexpr int COUNT = 25;
    static constexpr int SIZE = COUNT * 4;

    static constexpr int PLAY_TIME = 1;
    static constexpr int LEVELS_COMPLETED = 3;
    static constexpr int MATCHES_OF_3 = 4;
    static constexpr int MATCHES_OF_4 = 5;
    static constexpr int MATCHES_OF_5 = 6;
    // Then one per block kind 0-6.
    static constexpr int MATCHES_BY_KIND = 7;
    static constexpr int BLOCKS_BY_KIND = 14;
    static constexpr int BLOCKS = 21;
    static constexpr int COMBOS = 22;
    static constexpr int LONGEST_COMBO = 23;
    static constexpr int MOST_BLOCKS_IN_COMBO = 24;

    // The statistics at the given bytes of the block.
    explicit ProfileStatistics(uint8_t* bytes) : mBytes(bytes) {}

    // 0 outside 0 to COUNT - 1.
    int32_t Get(int index) const;
    void Set(int index, int32_t value);
    // Held at the ends of int32.
    void Add(int index, int32_t amount);
    // Seconds; what is not a time reads as 0.
    float GetPlayTime() const;
    void SetPlayTime(float seconds);
    // All 100 bytes to zero.
    void Clear();

private:
    uint8_t* mBytes;
};
