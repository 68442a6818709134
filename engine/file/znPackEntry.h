#pragma once
// One record of the pack directory, as it is after unscrambling.

#include <cstdint>

constexpr int PACK_NAME_SIZE = 100;
constexpr int PACK_ENTRY_SIZE = 108;
constexpr int PACK_MAX_ENTRIES = 128;
// Header word and entry count come before the directory.
constexpr int PACK_HEADER_SIZE = 8;

struct znPackEntry
{
    // NUL-terminated, as the program asks for it ("data\level.def").
    char name[PACK_NAME_SIZE];
    int32_t size;
    // From the start of the pack file.
    int32_t offset;
};
