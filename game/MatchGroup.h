#pragma once
// One group of like blocks found by the match search: the cells it covers,
// each with the kind and type its block had then.

#include <cstdint>

struct MatchEntry
{
    int32_t row;
    int32_t col;
    int32_t kind;
    int32_t type;
};

struct MatchGroup
{
    static constexpr int MAX_ENTRIES = 32;

    void Clear();
    bool Contains(int row, int col) const;
    // False when the cell is already there or the group is full.
    bool Add(const MatchEntry& entry);

    int32_t mCount;
    MatchEntry mEntries[MAX_ENTRIES];
};
