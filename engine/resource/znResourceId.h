#pragma once
// Four characters packed first-in-top-byte; 0 marks an unused entry.

#include <cstdint>

using znResourceId = uint32_t;

constexpr znResourceId znMakeId(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// The first four characters of the text (which must hold at least four).
znResourceId znIdFromText(const char* text);
