#pragma once
// A ten-entry hi-score table in the save block, best first. An entry is a
// 16-byte name, a reserved int32 (0), the score and a value (the local table
// keeps the index of the profile that made the score).

#include <cstdint>

#include "game/SaveBytes.h"

class HighScoreTable
{
public:
    static constexpr int ENTRIES = 10;
    static constexpr int ENTRY_SIZE = 28;
    static constexpr int SIZE = ENTRIES * ENTRY_SIZE;

    explicit HighScoreTable(uint8_t* bytes) : mBytes(bytes) {}

    // The slot (0-9) the score takes below every score it does not beat, the
    // last entry dropping out; -1, with the table as it was, for a null name
    // or a score that beats none.
    int Insert(const char* name, int32_t score, int32_t value);

    // Slots outside the table read as empty.
    void GetName(int slot, char (&out)[SaveBytes::NAME_SIZE + 1]) const;
    int32_t GetScore(int slot) const;
    int32_t GetValue(int slot) const;
    // Writes the slot as given, the name cut to 16 characters; a slot
    // outside the table is ignored.
    void Set(int slot, const char* name, int32_t score, int32_t value);
    // Every entry: name empty, score 0, value 0.
    void Clear();

private:
    // Null outside the table.
    uint8_t* EntryOf(int slot) const;
    static void WriteEntry(uint8_t* entry, const char* name, int32_t score, int32_t value);

    uint8_t* mBytes;
};
