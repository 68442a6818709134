/*
 * Reads and writes score entries in place, in bytes that belong to the caller, so a change is in
 * the save block at once. Access by slot goes through EntryOf, whose null marks a slot out of
 * range. Insert relies on descending scores, an order Set does not check.
 */
#include "game/HighScoreTable.h"

#include <cstring>

namespace
{

// Offsets after the 16 name bytes; VALUE + 4 is 28, the ENTRY_SIZE.
constexpr int RESERVED = 16;
constexpr int SCORE = 20;
constexpr int VALUE = 24;

} // namespace

uint8_t* HighScoreTable::EntryOf(int slot) const
{
    return slot >= 0 && slot < ENTRIES ? mBytes + slot * ENTRY_SIZE : nullptr;
}

int HighScoreTable::Insert(const char* name, int32_t score, int32_t value)
{
    if (name == nullptr)
    {
        return -1;
    }
    int slot = 0;
    // Ties stay ahead: 300 put into 500, 300, 300, 0 takes slot 3. A score of 0 does not enter a
    // cleared table.
    while (slot < ENTRIES && GetScore(slot) >= score)
    {
        ++slot;
    }
    if (slot == ENTRIES)
    {
        return -1;
    }
    uint8_t* entry = EntryOf(slot);
    // The ranges overlap, hence memmove. Slot 3 moves 6 entries, 168 bytes; slot 9 moves none.
    memmove(entry + ENTRY_SIZE, entry, size_t(ENTRIES - 1 - slot) * ENTRY_SIZE);
    WriteEntry(entry, name, score, value);
    return slot;
}

void HighScoreTable::GetName(int slot, char (&out)[SaveBytes::NAME_SIZE + 1]) const
{
    const uint8_t* entry = EntryOf(slot);
    out[0] = 0;
    if (entry != nullptr)
    {
        SaveBytes::ReadName(entry, out);
    }
}

int32_t HighScoreTable::GetScore(int slot) const
{
    const uint8_t* entry = EntryOf(slot);
    return entry != nullptr ? SaveBytes::ReadInt32(entry + SCORE) : 0;
}

int32_t HighScoreTable::GetValue(int slot) const
{
    const uint8_t* entry = EntryOf(slot);
    return entry != nullptr ? SaveBytes::ReadInt32(entry + VALUE) : 0;
}

void HighScoreTable::Set(int slot, const char* name, int32_t score, int32_t value)
{
    uint8_t* entry = EntryOf(slot);
    if (entry != nullptr)
    {
        WriteEntry(entry, name != nullptr ? name : "", score, value);
    }
}

void HighScoreTable::Clear()
{
    for (int slot = 0; slot < ENTRIES; ++slot)
    {
        Set(slot, "", 0, 0);
    }
}

void HighScoreTable::WriteEntry(uint8_t* entry, const char* name, int32_t score, int32_t value)
{
    SaveBytes::WriteName(entry, name);
    SaveBytes::WriteInt32(entry + RESERVED, 0);
    SaveBytes::WriteInt32(entry + SCORE, score);
    SaveBytes::WriteInt32(entry + VALUE, value);
}
