#pragma once
// The save block's fields, read and written byte by byte, little-endian, so
// the block is the same file on every machine and any bytes are safe to read.

#include <cstdint>

class SaveBytes
{
public:
    // Names take 16 bytes, without a terminating byte when they fill them.
    static constexpr int NAME_SIZE = 16;

    static int32_t ReadInt32(const uint8_t* at);
    static void WriteInt32(uint8_t* at, int32_t value);
    static float ReadFloat(const uint8_t* at);
    static void WriteFloat(uint8_t* at, float value);
    static uint16_t ReadUint16(const uint8_t* at);
    static void WriteUint16(uint8_t* at, uint16_t value);
    // A time in seconds: what is not a finite number of at least 0 reads as 0.
    static float ReadSeconds(const uint8_t* at);
    // value + amount, held at the ends of int32.
    static int32_t AddClamped(int32_t value, int32_t amount);
    // out holds NAME_SIZE + 1 characters and always ends.
    static void ReadName(const uint8_t* at, char* out);
    // At most NAME_SIZE characters, the rest of the field zeros.
    static void WriteName(uint8_t* at, const char* name);
};
