/*
 * Converts between the save block's bytes and C++ values. The 32-bit readers and writers all go
 * through one pair of unsigned helpers, and floats pass as their bit pattern. Values are built by
 * shifts, so neither the machine's byte order nor the pointer's alignment matters.
 */
#include "game/SaveBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

uint32_t ReadUint32(const uint8_t* at)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more would
    // overflow at << 24.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void WriteUint32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        at[i] = uint8_t(value >> (8 * i));
    }
}

} // namespace

int32_t SaveBytes::ReadInt32(const uint8_t* at)
{
    return int32_t(ReadUint32(at));
}

void SaveBytes::WriteInt32(uint8_t* at, int32_t value)
{
    WriteUint32(at, uint32_t(value));
}

float SaveBytes::ReadFloat(const uint8_t* at)
{
    const uint32_t bits = ReadUint32(at);
    float value = 0.0f;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

void SaveBytes::WriteFloat(uint8_t* at, float value)
{
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    WriteUint32(at, bits);
}

uint16_t SaveBytes::ReadUint16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

void SaveBytes::WriteUint16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

float SaveBytes::ReadSeconds(const uint8_t* at)
{
    const float value = ReadFloat(at);
    return std::isfinite(value) && value >= 0.0f ? value : 0.0f;
}

int32_t SaveBytes::AddClamped(int32_t value, int32_t amount)
{
    // Summed in 64 bits, where two int32 values cannot overflow: INT32_MAX plus 1 gives INT32_MAX.
    return int32_t(std::clamp<int64_t>(int64_t(value) + amount, INT32_MIN, INT32_MAX));
}

void SaveBytes::ReadName(const uint8_t* at, char* out)
{
    memcpy(out, at, NAME_SIZE);
    out[NAME_SIZE] = 0;
}

void SaveBytes::WriteName(uint8_t* at, const char* name)
{
    const size_t length = strnlen(name, NAME_SIZE);
    // Zeroing the whole field first leaves no tail of a longer earlier name.
    memset(at, 0, NAME_SIZE);
    memcpy(at, name, length);
}
