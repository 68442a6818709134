#pragma once
// The pack file's layout, shared by the engine's reader and the pack tool.
//
//   0          header word (int32, not interpreted; our tool writes 0)
//   4          entry count N (int32, 0..128)
//   8          N directory records of 108 bytes, scrambled
//   8 + 108 N  the files' bytes, plain, each at its entry's offset
//
// All integers little-endian. Byte j of record i is stored XORed with the low
// 8 bits of (j XOR i); the same XOR unscrambles it.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/file/znPackEntry.h"

// XORs one record in place; scrambling and unscrambling are the same.
void znPackScramble(uint8_t* record, int32_t index);

// Builds the stored (scrambled) record of entry index.
void znPackEncodeEntry(const znPackEntry& entry, int32_t index, uint8_t* record);
// Unscrambles a stored record. False when its name has no NUL in its 100
// bytes or its size or offset is negative.
bool znPackDecodeEntry(const uint8_t* record, int32_t index, znPackEntry& entry);

// A whole directory read from a pack.
struct znPackDirectory
{
    int32_t headerWord;
    int32_t count;
    znPackEntry entries[PACK_MAX_ENTRIES];
};

// Reads and checks the directory of an open pack. The pack is refused whole
// (false, error says why) when the count is outside 0..128, the header or a
// record is cut short, a name is unterminated, or an entry's bytes lie
// outside the file (offset + size checked in 64 bits). Refusing the whole
// pack, rather than one entry, keeps a damaged pack from serving a mix of
// packed and loose files.
bool znPackReadDirectory(FILE* stream, znPackDirectory& directory, std::string& error);

// _strcmpi for names: ASCII letters compare without case, other bytes as
// they are.
bool znPackNamesEqual(const char* a, const char* b);
